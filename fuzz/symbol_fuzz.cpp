// The symbol-file reader over any file content, read from memory.
#include <sstream>

#include "fuzz_support.h"
#include "symbols/status_codes.h"
#include "symbols/symbol_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::ostringstream console;
    RunContext ctx(console);
    InputSource source = memory_source(data, size);
    const uint16_t result = read_symbol_source(ctx, source);
    if (result == status::kEndOfFile) {
        FUZZ_CHECK(console.str().find("ERROR CODE:") == std::string::npos);
    } else {
        FUZZ_CHECK(console.str().find("ERROR CODE:") != std::string::npos);  // a stop is reported
    }
    FUZZ_CHECK(ctx.conditions.depth < 255);
    for (const LabelEntry& entry : ctx.labels.entries) {
        FUZZ_CHECK(!entry.name.empty() && entry.name.size() <= 8);
        FUZZ_CHECK(entry.comment.size() <= 79);
    }
    // Areas never overlap at their starts: a start inside an earlier area is refused.
    for (size_t i = 0; i < ctx.labels.areas.size(); ++i) {
        for (size_t k = 0; k < i; ++k) {
            const DataArea& earlier = ctx.labels.areas[k];
            const DataArea& later = ctx.labels.areas[i];
            FUZZ_CHECK(later.start < earlier.start ||
                       later.start >= static_cast<uint32_t>(earlier.start) + earlier.length);
        }
    }
    return 0;
}
