// The number notation typed by the user, bare and as a switch value.
#include <string>

#include "app/command_line.h"
#include "fuzz_support.h"
#include "symbols/number_parser.h"
#include "symbols/status_codes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    uint16_t value = 0x5A5A;
    const uint16_t result = parse_number(text, value);
    FUZZ_CHECK(result == status::kNormal || result == status::kOperandTooLong ||
               result == status::kIllegalOperand || result == status::kOperandRangeOver);
    if (result != status::kNormal) {
        FUZZ_CHECK(value == 0x5A5A);  // the value is written only on success
    } else {
        FUZZ_CHECK(!text.empty() && text.size() <= 32);
        // Plain decimal digits mean what they say.
        if (text.find_first_not_of("0123456789") == std::string::npos) {
            FUZZ_CHECK(std::stoul(text) == value);
        }
    }
    uint16_t switch_value = 0;
    const uint16_t switch_result = parse_switch_value(text, switch_value);
    if (text.rfind("0x", 0) != 0 && text.rfind("0X", 0) != 0) {
        FUZZ_CHECK(switch_result == result);
        FUZZ_CHECK(result != status::kNormal || switch_value == value);
    }
    return 0;
}
