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
void write_line(std::ostream& stream, const char* prefix, const char* format, va_list args)
{
    stream << prefix;
    write_formatted(stream, format, args);
    stream << '\n';
    stream.flush();
}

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
    write_line(diagnostics, "hd61dis: ", format, args);
    va_end(args);
}

void print_warning(std::ostream& diagnostics, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    write_line(diagnostics, "hd61dis: warning: ", format, args);
    va_end(args);
}
