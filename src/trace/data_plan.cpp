#include "trace/data_plan.h"

#include <algorithm>

#include "trace/role_runs.h"

namespace {

constexpr uint32_t kShortestString = 4;

bool string_character(uint8_t byte)
{
    return byte >= 0x20 && byte <= 0x7E && byte != 0x22;
}

// One bit per byte of the image: a label will stand there.
class LabelPositions {
public:
    explicit LabelPositions(uint32_t size) : bits_((size + 63) / 64) {}
    void mark(uint32_t offset) { bits_[offset / 64] |= uint64_t{1} << (offset % 64); }
    bool operator[](uint32_t offset) const { return ((bits_[offset / 64] >> (offset % 64)) & 1) != 0; }

private:
    std::vector<uint64_t> bits_;
};

LabelPositions label_positions(const WorkImage& image, const LabelStore& labels,
                               const TraceResult& result)
{
    LabelPositions labelled(image.size());
    const auto mark = [&](uint16_t address) {
        const uint16_t offset = static_cast<uint16_t>(address - image.start_address);
        if (address >= image.start_address && address <= image.end_address &&
            offset < image.size()) {
            labelled.mark(offset);
        }
    };
    for (const LabelEntry& entry : labels.entries) {
        mark(entry.address);
    }
    for (const uint16_t entry : result.entry_points) {
        mark(entry);
    }
    for (const TracedInstruction& instruction : result.instructions) {
        for (unsigned i = 0; i < instruction.reference_count; ++i) {
            mark(instruction.references[i].target);
        }
    }
    return labelled;
}

class AreaPlan {
public:
    AreaPlan(const WorkImage& image, std::vector<DataArea>& areas) : image_(image), areas_(areas) {}

    // The bytes first..last (offsets) as bytes, or as one string.
    void add(DataAreaKind kind, uint32_t first, uint32_t last)
    {
        if (kind == DataAreaKind::Bytes && !areas_.empty() &&
            areas_.back().kind == DataAreaKind::Bytes && open_end_ == first) {
            areas_.back().length += last - first + 1;
        } else {
            DataArea area;
            area.kind = kind;
            area.start = static_cast<uint16_t>(image_.start_address + first);
            area.length = last - first + 1;
            areas_.push_back(area);
        }
        open_end_ = last + 1;
    }

private:
    const WorkImage& image_;
    std::vector<DataArea>& areas_;
    uint32_t open_end_ = UINT32_MAX;  // the offset after the last area added
};

// The data first..last (offsets) between two pieces that are no data, in
// pieces that a label or a string's edge ends.
void plan_run(const WorkImage& image, const LabelPositions& labelled, uint32_t first,
              uint32_t last, AreaPlan& plan)
{
    const uint8_t* const bytes = image.bytes.data();
    uint32_t p = first;
    while (p <= last) {
        if (!string_character(bytes[p])) {
            // Bytes up to the next character that could start a string.
            uint32_t end = p + 1;
            while (end <= last && !string_character(bytes[end])) {
                ++end;
            }
            plan.add(DataAreaKind::Bytes, p, end - 1);
            p = end;
            continue;
        }
        // A string: characters up to the next label or other byte.
        uint32_t end = p + 1;
        while (end <= last && string_character(bytes[end]) && !labelled[end]) {
            ++end;
        }
        plan.add(end - p >= kShortestString ? DataAreaKind::String : DataAreaKind::Bytes, p,
                 end - 1);
        p = end;
    }
}

}  // namespace

std::vector<DataArea> plan_data_areas(const WorkImage& image, const LabelStore& labels,
                                      const TraceResult& result)
{
    std::vector<DataArea> areas;
    // The data renderers place a byte at the start address plus its
    // offset, which holds only without a word-wide area: with one, the run
    // writes the data itself, at the listing's addresses.
    if (result.layout.word_end != 0) {
        return areas;
    }
    AreaPlan plan(image, areas);
    const LabelPositions labelled = label_positions(image, labels, result);
    const ByteRole* const roles = result.roles.data();
    const uint32_t size = image.size();
    if (labels.areas.empty()) {
        // The data runs are the bytes of role Data, found a word at a time.
        for (uint32_t p = end_of_traced(roles, 0, size); p < size;) {
            const uint32_t end = end_of_role(roles, p + 1, size, ByteRole::Data);
            plan_run(image, labelled, p, end - 1, plan);
            p = end_of_traced(roles, end, size);
        }
    } else {
        const auto free_data = [&](uint32_t offset) {
            return roles[offset] == ByteRole::Data &&
                   data_area_at(labels, static_cast<uint16_t>(image.start_address + offset)) ==
                       nullptr;
        };
        for (uint32_t p = 0; p < size;) {
            if (!free_data(p)) {
                ++p;
                continue;
            }
            uint32_t end = p + 1;
            while (end < size && free_data(end)) {
                ++end;
            }
            plan_run(image, labelled, p, end - 1, plan);
            p = end;
        }
    }
    for (const JumpTable& table : result.jump_tables) {
        if (!labels.areas.empty() && data_area_at(labels, table.first) != nullptr) {
            continue;  // a symbol-file word area shows it already
        }
        DataArea area;
        area.kind = DataAreaKind::Words;
        area.start = table.first;
        area.length = static_cast<uint32_t>(table.last - table.first) + 1;
        areas.push_back(area);
    }
    // The tables came last; the rest is in order already.
    if (!result.jump_tables.empty()) {
        std::sort(areas.begin(), areas.end(),
                  [](const DataArea& a, const DataArea& b) { return a.start < b.start; });
    }
    return areas;
}
