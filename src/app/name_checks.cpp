#include "app/name_checks.h"

#include <algorithm>

#include "app/run_messages.h"

namespace {

// Every user area ends at or below the last address of the image and
// starts at or above its first: else it cannot be shown as asked.
const char* outside_part(const DataArea& area, const WorkImage& image)
{
    const uint32_t last = area.start + area.length - 1;
    if (last < image.start_address || area.start > image.end_address) {
        return "lies outside";
    }
    if (area.start < image.start_address || last > image.end_address) {
        return "lies partly outside";
    }
    return nullptr;
}

}  // namespace

void warn_areas_outside_image(RunContext& ctx)
{
    const DataAreaList& areas = ctx.labels.areas;
    for (size_t index = 0; index < areas.size(); ++index) {
        uint64_t line = 0;
        const NameOrigin* origin = origin_of(ctx.name_origins, index, true, line);
        const char* part = origin != nullptr ? outside_part(areas[index], ctx.image) : nullptr;
        if (part == nullptr) {
            continue;
        }
        const DataArea& area = areas[index];
        print_run_warning(ctx, "%s:%llu: the data area &H%04X-&H%04X %s the image (&H%04X-&H%04X)",
                          origin->file.c_str(), static_cast<unsigned long long>(line), area.start,
                          area.start + area.length - 1, part, ctx.image.start_address,
                          ctx.image.end_address);
    }
}

SwallowWatch::SwallowWatch(const RunContext& ctx) : marks_(65536 / 64, 0)
{
    labels_watched_ = !ctx.options.label_offsets;
    const LabelList& entries = ctx.labels.entries;
    const DataAreaList& areas = ctx.labels.areas;
    for (const NameOrigin& origin : ctx.name_origins) {
        for (size_t i = 0; labels_watched_ && i < origin.label_lines.size(); ++i) {
            const uint16_t address = entries[origin.first_label + i].address;
            labels_.emplace_back(address, static_cast<uint32_t>(origin.first_label + i));
            marks_[address >> 6] |= uint64_t{1} << (address & 63);
        }
        for (size_t i = 0; i < origin.area_lines.size(); ++i) {
            const uint16_t address = areas[origin.first_area + i].start;
            marks_[address >> 6] |= uint64_t{1} << (address & 63);
        }
    }
    // By address, and at one address the first label given, which is the one shown there.
    std::sort(labels_.begin(), labels_.end());
}

void SwallowWatch::check(RunContext& ctx, uint16_t address, uint16_t span) const
{
    // Addresses above 0xFFFF are not in the image: an instruction does not wrap.
    for (uint32_t inner = uint32_t{address} + 1; inner < uint32_t{address} + span && inner <= 0xFFFF;
         ++inner) {
        if (marked(inner)) {
            warn_label(ctx, static_cast<uint16_t>(inner), address);
            warn_area(ctx, static_cast<uint16_t>(inner), address);
        }
    }
}

void SwallowWatch::warn_label(RunContext& ctx, uint16_t inner, uint16_t address) const
{
    const auto found = std::lower_bound(labels_.begin(), labels_.end(), inner,
                                        [](const auto& entry, uint16_t a) { return entry.first < a; });
    if (found == labels_.end() || found->first != inner) {
        return;
    }
    uint64_t line = 0;
    const NameOrigin* origin = origin_of(ctx.name_origins, found->second, false, line);
    const LabelEntry& label = ctx.labels.entries[found->second];
    print_run_warning(ctx, "%s:%llu: %s (&H%04X) lies inside the instruction at &H%04X",
                      origin->file.c_str(), static_cast<unsigned long long>(line),
                      label.name.c_str(), inner, address);
}

void SwallowWatch::warn_area(RunContext& ctx, uint16_t inner, uint16_t address) const
{
    const DataAreaList& areas = ctx.labels.areas;
    for (const NameOrigin& origin : ctx.name_origins) {
        for (size_t i = 0; i < origin.area_lines.size(); ++i) {
            const DataArea& area = areas[origin.first_area + i];
            if (area.start != inner) {
                continue;
            }
            print_run_warning(ctx,
                              "%s:%llu: the data area at &H%04X begins inside the instruction at "
                              "&H%04X; its first bytes are listed with the instruction",
                              origin.file.c_str(), static_cast<unsigned long long>(origin.area_lines[i]),
                              inner, address);
            return;
        }
    }
}
