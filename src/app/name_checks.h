#pragma once
// Warnings about the user's labels and data areas that the run cannot show
// as the user meant them: an area outside the image, and a label or the
// start of an area inside an instruction that the listing shows whole.
#include <cstdint>
#include <utility>
#include <vector>

#include "app/run_context.h"

// Warns about each data area of the symbol file that lies wholly or partly
// outside the loaded image.
void warn_areas_outside_image(RunContext& ctx);

// The addresses of the user's labels and area starts, which the final pass
// checks each instruction against.
class SwallowWatch {
public:
    explicit SwallowWatch(const RunContext& ctx);

    // Warns about every user label (not with "/lo", which names them as
    // offsets) and area start strictly inside the instruction at address
    // that spans span addresses.
    void check(RunContext& ctx, uint16_t address, uint16_t span) const;

private:
    bool marked(uint32_t address) const { return (marks_[address >> 6] >> (address & 63)) & 1; }
    void warn_label(RunContext& ctx, uint16_t inner, uint16_t address) const;
    void warn_area(RunContext& ctx, uint16_t inner, uint16_t address) const;

    std::vector<uint64_t> marks_;  // one bit per address that holds a user label or area start
    std::vector<std::pair<uint16_t, uint32_t>> labels_;  // address, list index of the first user label
    bool labels_watched_ = true;
};
