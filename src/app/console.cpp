/*
 * Turns printf-style calls and report lines into text on two streams. The variadic functions open
 * and close the argument list themselves, while the helpers only consume it through format_text_v.
 * Diagnostics and warnings meet in write_line, which adds prefix and line end, whereas console
 * text goes out unchanged and unflushed. print_report takes text that is already formatted and
 * sends it by channel to the same streams.
 */
#include "app/console.h"

#include <cstdarg>

namespace {

void write_formatted(std::ostream& stream, const char* format, va_list args)
{
    const std::string text = format_text_v(format, args);
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// One diagnostic line: the prefix, the text, a line end; sent at once, so
// that it stands in order with the console on a terminal.
void write_line(std::ostream& stream, const char* prefix, const std::string& text)
{
    stream << prefix << text << '\n';
    stream.flush();
}

void write_line(std::ostream& stream, const char* prefix, const char* format, va_list args)
{
    write_line(stream, prefix, format_text_v(format, args));
}

constexpr const char* kDiagnosticPrefix = "hd61dis: ";
constexpr const char* kWarningPrefix = "hd61dis: warning: ";

}  // namespace

void print_console(std::ostream& console, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    write_formatted(console, format, args);
    va_end(args);
}

void print_diagnostic(std::ostream& diagnostics, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    write_line(diagnostics, kDiagnosticPrefix, format, args);
    va_end(args);
}

void print_warning(std::ostream& diagnostics, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    write_line(diagnostics, kWarningPrefix, format, args);
    va_end(args);
}

unsigned print_report(std::ostream& console, std::ostream& diagnostics, const Report& report,
                      bool quiet)
{
    unsigned warnings = 0;
    for (const ReportLine& line : report) {
        switch (line.channel) {
        case ReportChannel::Progress:
            // This break leaves the switch only, so a quiet run drops the progress text and goes
            // on with the next report line.
            if (quiet) {
                break;
            }
            [[fallthrough]];
        case ReportChannel::Console:
            // Written by length and not through print_console, so a percent sign in the text is
            // never read as a format.
            console.write(line.text.data(), static_cast<std::streamsize>(line.text.size()));
            break;
        case ReportChannel::Warning:
            write_line(diagnostics, kWarningPrefix, line.text);
            ++warnings;
            break;
        case ReportChannel::Diagnostic: write_line(diagnostics, kDiagnosticPrefix, line.text); break;
        }
    }
    return warnings;
}
