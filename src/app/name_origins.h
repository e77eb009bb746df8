#pragma once
// Where the labels and data areas that the user gave come from: a symbol
// file, with the line of each, so that a warning about one can point at
// its line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct NameOrigin {
    std::string file;        // as messages call it
    size_t first_label = 0;  // list index of the first label it added
    size_t first_area = 0;   // list index of the first data area it added
    std::vector<uint64_t> label_lines;  // the line of each label it added, in order
    std::vector<uint64_t> area_lines;   // the line of each data area it added, in order
};

// The origin of the label (or, with areas, the data area) at list index,
// and its line in line; null when the run made it.
const NameOrigin* origin_of(const std::vector<NameOrigin>& origins, size_t index, bool areas,
                            uint64_t& line);
