#include "app/console.h"

#include <cstdarg>
#include <string>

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
    std::string line = prefix;
    line.append(text).push_back('\n');
    stream.write(line.data(), static_cast<std::streamsize>(line.size()));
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
    // Lines for the diagnostics stream that follow each other are sent
    // together: a report may hold hundreds of warnings, and the stream is
    // unbuffered, so each part of each line would cost a write of its own.
    std::string pending;
    const auto send_pending = [&]() {
        if (!pending.empty()) {
            diagnostics.write(pending.data(), static_cast<std::streamsize>(pending.size()));
            diagnostics.flush();
            pending.clear();
        }
    };
    unsigned warnings = 0;
    for (const ReportLine& line : report) {
        switch (line.channel) {
        case ReportChannel::Progress:
            if (quiet) {
                break;
            }
            [[fallthrough]];
        case ReportChannel::Console:
            send_pending();
            console.write(line.text.data(), static_cast<std::streamsize>(line.text.size()));
            break;
        case ReportChannel::Warning:
            pending.append(kWarningPrefix).append(line.text).push_back('\n');
            ++warnings;
            break;
        case ReportChannel::Diagnostic:
            pending.append(kDiagnosticPrefix).append(line.text).push_back('\n');
            break;
        }
    }
    send_pending();
    return warnings;
}
