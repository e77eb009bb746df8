#include "formats/text_lines.h"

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

void cut_at_nul(std::string& line)
{
    const size_t nul = line.find('\0');
    if (nul != std::string::npos) {
        line.resize(nul);
    }
}

}  // namespace

uint16_t read_text_line(InputSource& source, std::string& line)
{
    line.clear();
    source.line_counter = source.next_line;
    uint16_t result = kLineCut;
    for (size_t read = 0; read < kLineBufferSize; ++read) {
        const int c = next_byte(source);
        if (c == '\n') {
            result = 0;
            break;
        }
        if (c < 0 || c == 0x1A) {
            result = 2;
            break;
        }
        if (c != '\r') {
            line += static_cast<char>(c);
        }
    }
    cut_at_nul(line);
    return result;
}

uint16_t read_packed_line(InputSource& source, std::string& line)
{
    line.clear();
    source.line_counter = source.next_line;
    uint16_t result = kLineCut;
    for (size_t read = 0; read < kLineBufferSize; ++read) {
        const int c = next_byte(source);
        if (c == '\n' || c == '\r' || c == ';' || c == '\'') {
            result = 0;
            break;
        }
        if (c < 0 || c == 0x1A) {
            result = 2;
            break;
        }
        if (c != ' ' && c != '\t') {
            line += static_cast<char>(c);
        }
    }
    cut_at_nul(line);
    return result;
}

bool scan_hex(std::string_view text, size_t count, uint16_t& value)
{
    uint16_t result = 0;
    size_t digits = 0;
    for (; digits < count && digits < text.size(); ++digits) {
        const char c = text[digits];
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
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
