// The symbol-file reader over any file content, read from memory.
#include "fuzz_support.h"
#include "formats/text_lines.h"
#include "symbols/status_codes.h"
#include "symbols/symbol_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LabelStore labels;
    InputSource source = memory_source(data, size);
    const SymbolReadResult result = read_symbols(source, labels, "symbol.h");
    // A stop is always named with its line; the end of the input at most
    // leaves one warning about what was not read, after those of the lines
    // passed over.
    FUZZ_CHECK(result.lines_passed_over <= result.warnings.size());
    const size_t ending = result.warnings.size() - result.lines_passed_over;
    if (result.code != status::kEndOfFile) {
        FUZZ_CHECK(ending == 1);
    }
    FUZZ_CHECK(ending <= 1);
    FUZZ_CHECK(result.line_text.size() <= kLineBufferSize);
    // The 255th open "#IF" is counted, then refused.
    FUZZ_CHECK(result.open_conditionals < 255 ||
               (result.open_conditionals == 255 && result.code == status::kIfEndifMismatch));
    for (const LabelEntry& entry : labels.entries) {
        FUZZ_CHECK(!entry.name.empty() && entry.name.size() <= 8);
        FUZZ_CHECK(entry.comment().size() <= 79);
    }
    // Areas never overlap at their starts: a start inside an earlier area is refused.
    for (size_t i = 0; i < labels.areas.size(); ++i) {
        for (size_t k = 0; k < i; ++k) {
            const DataArea& earlier = labels.areas[k];
            const DataArea& later = labels.areas[i];
            FUZZ_CHECK(later.start < earlier.start ||
                       later.start >= static_cast<uint32_t>(earlier.start) + earlier.length);
        }
    }
    return 0;
}
