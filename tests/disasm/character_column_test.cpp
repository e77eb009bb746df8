/*
 * Checks the text shown for a byte in the Raw, Ascii and Utf8 charsets, by a sweep over all 256
 * values and by fixed katakana samples.
 */
#include "disasm/character_column.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string shown(uint8_t byte, Charset charset)
{
    std::string out;
    append_shown_character(out, byte, charset);
    return out;
}

TEST(CharacterColumn, EveryByteInEveryCharset)
{
    for (int value = 0; value < 256; ++value) {
        const uint8_t byte = static_cast<uint8_t>(value);
        const int high = value >> 4;
        // Raw blanks a byte by its high digit alone, so 0x85 is a blank while 0x7F passes through
        // unchanged.
        const bool blank = high == 0 || high == 1 || high == 8 || high == 9 || high >= 0xE;
        EXPECT_EQ(shown(byte, Charset::Raw), blank ? " " : std::string(1, static_cast<char>(byte)))
            << value;
        const bool printable = value >= 0x20 && value <= 0x7E;
        EXPECT_EQ(shown(byte, Charset::Ascii), printable ? std::string(1, static_cast<char>(byte)) : ".")
            << value;
        // Bytes 0xA1 to 0xDF map to U+FF61 onwards, so 0xB1 gives 0xFF61 + 0x10 = U+FF71. Outside
        // that range Utf8 must match Ascii.
        if (value < 0xA1 || value > 0xDF) {
            EXPECT_EQ(shown(byte, Charset::Utf8), shown(byte, Charset::Ascii)) << value;
        }
    }
    EXPECT_EQ(shown(0xA1, Charset::Utf8), "\xEF\xBD\xA1");  // U+FF61
    EXPECT_EQ(shown(0xB1, Charset::Utf8), "\xEF\xBD\xB1");  // U+FF71, katakana A
    EXPECT_EQ(shown(0xDF, Charset::Utf8), "\xEF\xBE\x9F");  // U+FF9F
    EXPECT_EQ(shown(0xA0, Charset::Utf8), ".");
}

}  // namespace
