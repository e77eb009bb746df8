#include "disasm/character_column.h"

namespace {

// Raw bytes whose high four bits are 0, 1, 8, 9, 0xE or 0xF are control
// codes or their shifted forms, shown as a blank.
bool raw_shows_blank(uint8_t byte)
{
    switch (byte >> 4) {
    case 0x0:
    case 0x1:
    case 0x8:
    case 0x9:
    case 0xE:
    case 0xF:
        return true;
    default:
        return false;
    }
}

// 0xA1-0xDF of the 8-bit character set are U+FF61-U+FF9F.
char* put_half_width_katakana(char* out, uint8_t byte)
{
    const unsigned code = 0xFF61u + (byte - 0xA1u);
    out[0] = static_cast<char>(0xE0 | (code >> 12));
    out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (code & 0x3F));
    return out + 3;
}

}  // namespace

char* put_shown_character(char* out, uint8_t byte, Charset charset)
{
    if (charset == Charset::Raw) {
        *out = raw_shows_blank(byte) ? ' ' : static_cast<char>(byte);
    } else if (byte >= 0x20 && byte <= 0x7E) {
        *out = static_cast<char>(byte);
    } else if (charset == Charset::Utf8 && byte >= 0xA1 && byte <= 0xDF) {
        return put_half_width_katakana(out, byte);
    } else {
        *out = '.';
    }
    return out + 1;
}

void append_shown_character(std::string& out, uint8_t byte, Charset charset)
{
    char text[3];
    out.append(text, static_cast<size_t>(put_shown_character(text, byte, charset) - text));
}
