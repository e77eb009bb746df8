#include "app/console.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

void print_console(std::ostream& console, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed > 0) {
        std::vector<char> text(static_cast<size_t>(needed) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        console.write(text.data(), needed);
    }
    va_end(args);
}
