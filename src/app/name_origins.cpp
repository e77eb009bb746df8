#include "app/name_origins.h"

const NameOrigin* origin_of(const std::vector<NameOrigin>& origins, size_t index, bool areas,
                            uint64_t& line)
{
    for (const NameOrigin& origin : origins) {
        const size_t first = areas ? origin.first_area : origin.first_label;
        const std::vector<uint64_t>& lines = areas ? origin.area_lines : origin.label_lines;
        if (index >= first && index - first < lines.size()) {
            line = lines[index - first];
            return &origin;
        }
    }
    return nullptr;
}
