#include "symbols/number_parser.h"

#include <string>

#include "formats/text_lines.h"
#include "symbols/status_codes.h"

namespace {

constexpr size_t kMaxNumberLength = 32;

// One or two characters between double quotes; the first is the low byte.
uint16_t parse_quoted(std::string_view text, uint16_t& value)
{
    if (text.size() == 3) {
        value = static_cast<unsigned char>(text[1]);
        return status::kNormal;
    }
    if (text.size() == 4) {
        value = static_cast<uint16_t>(static_cast<unsigned char>(text[1]) |
                                      (static_cast<unsigned char>(text[2]) << 8));
        return status::kNormal;
    }
    return status::kIllegalOperand;
}

// Binary digits shift through 16 bits: extra high digits fall out, and no
// digit at all is 0.
uint16_t parse_binary(std::string_view digits, uint16_t& value)
{
    uint16_t result = 0;
    for (char c : digits) {
        if (c != '0' && c != '1') {
            return status::kIllegalOperand;
        }
        result = static_cast<uint16_t>((result << 1) | (c - '0'));
    }
    value = result;
    return status::kNormal;
}

// Hexadecimal (after "&H") or decimal digits. The sum stays saturated above
// 0xFFFF so that 32 digits cannot overflow, and is then out of range.
uint16_t parse_radix(std::string_view digits, bool hexadecimal, uint16_t& value)
{
    const uint32_t base = hexadecimal ? 16 : 10;
    uint32_t result = 0;
    for (char c : digits) {
        const int digit = hexadecimal ? hex_digit_value(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (digit < 0) {
            return status::kIllegalOperand;
        }
        result = result > 0xFFFF ? result : result * base + static_cast<uint32_t>(digit);
    }
    if (result > 0xFFFF) {
        return status::kOperandRangeOver;
    }
    value = static_cast<uint16_t>(result);
    return status::kNormal;
}

}  // namespace

uint16_t parse_number(std::string_view text, uint16_t& value)
{
    const size_t len = text.size();
    if (len == 0 || len > kMaxNumberLength) {
        return status::kOperandTooLong;
    }
    if (len >= 2 && text.front() == '"' && text.back() == '"') {
        return parse_quoted(text, value);
    }
    if (len >= 2 && text[0] == '&' && (text[1] == 'B' || text[1] == 'b')) {
        return parse_binary(text.substr(2), value);
    }
    if (len >= 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h')) {
        return len == 2 ? status::kIllegalOperand : parse_radix(text.substr(2), true, value);
    }
    return parse_radix(text, false, value);
}

uint16_t parse_number_or_0x(std::string_view text, uint16_t& value)
{
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::string copy(text);
        copy.replace(0, 2, "&H");
        return parse_number(copy, value);
    }
    return parse_number(text, value);
}
