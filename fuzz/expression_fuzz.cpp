// Symbol-file expressions over any text, with a few names defined, and the
// label-name check.
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "symbols/expression.h"
#include "symbols/labels.h"
#include "symbols/status_codes.h"

namespace {

// Built on the first call and shared by every later input, so no input may change it. The values
// include both ends of the 16-bit range, 0 and 0xFFFF.
const LabelStore& sample_labels()
{
    static const LabelStore labels = [] {
        LabelStore store;
        add_symbol_label(store, "A", "", 0x1234);
        add_symbol_label(store, "BUF", "work area", 0x7000);
        add_symbol_label(store, "_X1", "", 1);
        add_symbol_label(store, "@A", "", 0xFFFF);
        add_symbol_label(store, "ZERO", "", 0);
        return store;
    }();
    return labels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The view covers the raw input, which may hold zero bytes and has no terminator.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Unlikely starting values, so that a write to either output on a failed evaluation shows up
    // below.
    uint16_t label_status = 0xA5A5;
    uint16_t value = 0x5A5A;
    const uint16_t result = evaluate_expression(sample_labels(), text, label_status, value);
    FUZZ_CHECK(result == status::kNormal || result == status::kIllegalOperand ||
               result == status::kIllegalQuoteOrParen || result == status::kLabelTypeMismatch ||
               result == status::kCouldNotCalculate);
    if (result == status::kNormal) {
        FUZZ_CHECK(label_status == status::kLabelsKnown || label_status == status::kLabelsUnknown);
    } else {
        FUZZ_CHECK(label_status == 0xA5A5 && value == 0x5A5A);  // outputs only on success
    }

    // The same text is also tried as a label name, whatever the evaluation gave; an accepted name
    // has one to eight characters.
    const uint16_t name = check_label_name(text);
    FUZZ_CHECK(name == status::kNormal || name == status::kOperandTooLong ||
               name == status::kLabelTypeMismatch);
    if (name == status::kNormal) {
        FUZZ_CHECK(!text.empty() && text.size() <= 8);
    }
    return 0;
}
