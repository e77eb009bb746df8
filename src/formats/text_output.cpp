#include "formats/text_output.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

void append_text_raw(std::string& out, const std::string& text)
{
    for (char c : text) {
        if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
}

void append_text(std::string& out, const char* format, ...)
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
        // "%c" with 0 is the only way a NUL reaches the text; keep every byte.
        for (int i = 0; i < needed; ++i) {
            if (text[i] == '\n') {
                out += "\r\n";
            } else {
                out += text[i];
            }
        }
    }
    va_end(args);
}
