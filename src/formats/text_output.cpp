#include "formats/text_output.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Appends count bytes of text, each "\n" as "\r\n", in runs between line ends.
void append_converted(std::string& out, const char* text, size_t count)
{
    size_t start = 0;
    while (start < count) {
        const void* found = std::memchr(text + start, '\n', count - start);
        if (found == nullptr) {
            out.append(text + start, count - start);
            return;
        }
        const size_t end = static_cast<size_t>(static_cast<const char*>(found) - text);
        out.append(text + start, end - start);
        out += "\r\n";
        start = end + 1;
    }
}

}  // namespace

void append_text_raw(std::string& out, const std::string& text)
{
    append_converted(out, text.data(), text.size());
}

void append_text(std::string& out, const char* format, ...)
{
    // Most texts fit the stack buffer and are formatted once.
    char buffer[256];
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (needed > 0) {
        // "%c" with 0 is the only way a NUL reaches the text; keep every byte.
        if (static_cast<size_t>(needed) < sizeof buffer) {
            append_converted(out, buffer, static_cast<size_t>(needed));
        } else {
            const std::string text = format_text_v(format, args);
            append_converted(out, text.data(), text.size());
        }
    }
    va_end(args);
}
