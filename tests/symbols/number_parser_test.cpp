/*
 * Runs a table of texts through parse_number and checks the returned code together with the 16-bit
 * result. In this table 0 means success, 6 a text that is empty or has 33 characters, 12 a
 * malformed one and 23 a decimal or hexadecimal number above 65535. Binary digits are not range
 * checked: bits above the sixteenth are dropped.
 */
#include "symbols/number_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NumberCase {
    std::string text;
    uint16_t code;
    uint16_t value;  // checked only when code is 0
};

TEST(NumberParser, AcceptsEachNotationAndRefusesTheRest)
{
    // With two quoted characters the first one becomes the low byte: "AB" is &H41 + &H42 * 256 =
    // &H4241.
    const NumberCase cases[] = {
        {"0", 0, 0},
        {"65535", 0, 0xFFFF},
        {"0012", 0, 12},
        {"65536", 23, 0},
        {"99999999999999999999999999999999", 23, 0},  // 32 digits: range, not length
        {"&h1f", 0, 31},
        {"&H1F", 0, 31},
        {"&HFFFF", 0, 0xFFFF},
        {"&H0000000000000000000000000000FF", 0, 0xFF},
        {"&H10000", 23, 0},
        {"&HFG", 12, 0},
        {"&H", 12, 0},
        {"0x1F", 12, 0},
        {"&B", 0, 0},
        {"&b101", 0, 5},
        {"&B102", 12, 0},
        {"&B11111111111111111", 0, 0xFFFF},  // seventeen ones: the top bit falls out
        {"&B10000000000000000", 0, 0},
        {"&X1", 12, 0},
        {"&", 12, 0},
        {"\"A\"", 0, 65},
        {"\"AB\"", 0, 0x4241},
        {"\"\xB1\"", 0, 0xB1},
        {"\"\xB1\xB2\"", 0, 0xB2B1},
        {"\"\"", 12, 0},
        {"\"ABC\"", 12, 0},
        {"\"", 12, 0},
        {"\"A", 12, 0},
        {"-5", 12, 0},
        {"+5", 12, 0},
        {" 5", 12, 0},
        {"5 ", 12, 0},
        {"", 6, 0},
        {std::string(33, '1'), 6, 0},
        {"&H" + std::string(31, '0'), 6, 0},
    };
    for (const auto& c : cases) {
        // A recognisable start value proves that a refused text leaves the output untouched.
        uint16_t value = 0x5A5A;
        const uint16_t code = parse_number(c.text, value);
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_EQ(value, c.code == 0 ? c.value : 0x5A5A) << c.text;
    }
}

}  // namespace
