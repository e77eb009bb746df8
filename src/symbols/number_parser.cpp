#include "symbols/number_parser.h"

#include "formats/text_lines.h"
#include "symbols/status_codes.h"

namespace {

constexpr size_t kMaxNumberLength = 32;

}  // namespace

uint16_t parse_number(std::string_view text, uint16_t& value)
{
    const size_t len = text.size();
    if (len == 0 || len > kMaxNumberLength) {
        return status::kOperandTooLong;
    }

    // One or two characters between double quotes; the first is the low byte.
    if (len >= 2 && text.front() == '"' && text.back() == '"') {
        if (len == 3) {
            value = static_cast<unsigned char>(text[1]);
            return status::kNormal;
        }
        if (len == 4) {
            value = static_cast<uint16_t>(static_cast<unsigned char>(text[1]) |
                                          (static_cast<unsigned char>(text[2]) << 8));
            return status::kNormal;
        }
        return status::kIllegalOperand;
    }

    if (len >= 2 && text[0] == '&' && (text[1] == 'B' || text[1] == 'b')) {
        // Binary digits shift through 16 bits: extra high digits fall out,
        // and no digit at all is 0.
        uint16_t result = 0;
        for (size_t i = 2; i < len; ++i) {
            if (text[i] != '0' && text[i] != '1') {
                return status::kIllegalOperand;
            }
            result = static_cast<uint16_t>((result << 1) | (text[i] - '0'));
        }
        value = result;
        return status::kNormal;
    }

    uint32_t result = 0;
    if (len >= 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h')) {
        if (len == 2) {
            return status::kIllegalOperand;
        }
        for (size_t i = 2; i < len; ++i) {
            const int digit = hex_digit_value(text[i]);
            if (digit < 0) {
                return status::kIllegalOperand;
            }
            // Stay saturated above 0xFFFF so that 32 digits cannot overflow.
            result = result > 0xFFFF ? result : (result << 4) | static_cast<uint32_t>(digit);
        }
    } else {
        for (char c : text) {
            if (c < '0' || c > '9') {
                return status::kIllegalOperand;
            }
            result = result > 0xFFFF ? result : result * 10 + static_cast<uint32_t>(c - '0');
        }
    }
    if (result > 0xFFFF) {
        return status::kOperandRangeOver;
    }
    value = static_cast<uint16_t>(result);
    return status::kNormal;
}
