#include "formats/text_lines.h"

#include <cstring>

namespace {

// One byte of input, keeping the physical line number in step: a line ends
// at LF, at CR, or at CR LF (counted once).
int next_byte(InputSource& source)
{
    const int c = source_get(source);
    if (c == '\n') {
        if (!source.after_cr) {
            ++source.next_line;
        }
        source.after_cr = false;
    } else if (c == '\r') {
        ++source.next_line;
        source.after_cr = true;
    } else {
        source.after_cr = false;
    }
    return c;
}

// Both line readers: up to kLineBufferSize bytes gathered in a local buffer
// and stored once. LF ends a line; in a packed line CR, ';' and the single
// quote end it too and blanks and tabs are dropped, while a plain line drops
// CR. The line is cut at a NUL byte, as a terminated text would be.
uint16_t read_line(InputSource& source, std::string& line, bool packed)
{
    char stored[kLineBufferSize];
    size_t count = 0;
    source.line_counter = source.next_line;
    uint16_t result = kLineCut;
    for (size_t read = 0; read < kLineBufferSize; ++read) {
        const int c = next_byte(source);
        if (c == '\n' || (packed && (c == '\r' || c == ';' || c == '\''))) {
            result = 0;
            break;
        }
        if (c < 0 || c == 0x1A) {
            result = 2;
            break;
        }
        const bool dropped = packed ? (c == ' ' || c == '\t') : c == '\r';
        if (!dropped) {
            stored[count++] = static_cast<char>(c);
        }
    }
    const auto* nul = static_cast<const char*>(std::memchr(stored, '\0', count));
    line.assign(stored, nul != nullptr ? static_cast<size_t>(nul - stored) : count);
    return result;
}

}  // namespace

uint16_t read_text_line(InputSource& source, std::string& line)
{
    return read_line(source, line, false);
}

uint16_t read_packed_line(InputSource& source, std::string& line)
{
    return read_line(source, line, true);
}

int hex_digit_value(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

bool scan_hex(std::string_view text, size_t count, uint16_t& value)
{
    uint16_t result = 0;
    size_t digits = 0;
    for (; digits < count && digits < text.size(); ++digits) {
        const int digit = hex_digit_value(text[digits]);
        if (digit < 0) {
            break;
        }
        result = static_cast<uint16_t>(result * 16 + digit);
    }
    if (digits == 0) {
        return false;
    }
    value = result;
    return true;
}

size_t to_upper_copy(std::string& dest, const std::string& source)
{
    dest = source;
    for (char& c : dest) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return dest.size();
}
