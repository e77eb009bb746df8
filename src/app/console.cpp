#include "app/console.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

void write_formatted(std::ostream& stream, const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed > 0) {
        std::vector<char> text(static_cast<size_t>(needed) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        stream.write(text.data(), needed);
    }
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
    diagnostics << "hd61dis: ";
    write_formatted(diagnostics, format, args);
    diagnostics << '\n';
    diagnostics.flush();
    va_end(args);
}

void print_warning(std::ostream& diagnostics, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    diagnostics << "hd61dis: warning: ";
    write_formatted(diagnostics, format, args);
    diagnostics << '\n';
    diagnostics.flush();
    va_end(args);
}
