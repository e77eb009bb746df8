/*
 * Adds and looks up labels and data areas in a LabelStore, and turns an address inside an area
 * into label-relative text. The add functions test for a clash first and then append, reporting
 * the outcome as a status code. Lookups go to the two lists, whose first match decides when
 * entries share an address or a name. Code references also pass through here to adjust
 * pending_start, which lives in the store beside the lists.
 */
#include "symbols/labels.h"

#include <algorithm>
#include <cstring>

#include "formats/number_text.h"
#include "symbols/status_codes.h"

namespace {

// Each prefix must be exactly three characters: add_auto_label copies three bytes and, when
// renaming, keeps what follows the third.
const char* auto_label_prefix(AutoLabelKind kind)
{
    switch (kind) {
    case AutoLabelKind::Call:
        return "MDL";
    case AutoLabelKind::Data:
        return "DAT";
    default:
        return "LBL";
    }
}

// Every code reference moves the starting point of the next pass, even one
// that makes no label; one into a data area points past the area.
void move_pending_start(LabelStore& store, const WorkImage& image, uint16_t address)
{
    const DataArea* area = store.areas.first_containing(address);
    if (area == nullptr) {
        store.pending_start = std::min(store.pending_start, address);
        return;
    }
    // The sum is taken in 32 bits so that it cannot wrap: start 0xFFF0 with length 0x20 gives
    // 0x1000F, which exceeds end_address and leaves pending_start alone.
    const uint32_t last = uint32_t{area->start} + area->length - 1;
    if (last <= image.end_address) {
        store.pending_start = static_cast<uint16_t>(last);
    }
}

}  // namespace

void reset_label_store(LabelStore& store)
{
    store.entries.clear();
    store.areas.clear();
    // The highest address, so that the first code reference outside an area lowers it through
    // std::min. The label switch and the warning flag keep their values.
    store.pending_start = 0xFFFF;
}

AutoLabelResult add_auto_label(LabelStore& store, const WorkImage& image, AutoLabelKind kind,
                               uint16_t address)
{
    if (address < image.start_address || address > image.end_address) {
        return {status::kCouldNotDefineLabel, false};
    }
    // This must precede the tests below, which return early when generated labels are off or the
    // address already has one.
    if (kind != AutoLabelKind::Data) {
        move_pending_start(store, image, address);
    }
    if (!store.auto_labels_enabled) {
        return {status::kCouldNotDefineLabel, false};
    }
    if (const LabelEntry* existing = store.entries.first_at(address)) {
        if (kind == AutoLabelKind::Call && existing->name.view().starts_with("LBL")) {
            // The new name is built in its own string, keeping the rest of the old one: "LBL1A2B"
            // becomes "MDL1A2B". The result still reports an existing label.
            std::string name = "MDL";
            name += existing->name.substr(3);
            store.entries.rename_first_at(address, name);
        }
        return {status::kLabelAlreadyDefined, false};
    }
    // The prefix and four hexadecimal digits.
    char name[7];
    std::memcpy(name, auto_label_prefix(kind), 3);
    write_hex4(name + 3, address);
    // The array has no terminating zero, so the view carries its length.
    if (!store.entries.append(address, std::string_view(name, sizeof name), "")) {
        return {status::kCouldNotDefineLabel, true};
    }
    return {status::kNormal, false};
}

uint16_t add_symbol_label(LabelStore& store, std::string_view name, std::string_view comment,
                          uint16_t address)
{
    if (store.entries.first_named(name) != nullptr) {
        return status::kLabelAlreadyDefined;
    }
    if (!store.entries.append(address, name, comment)) {
        return status::kCouldNotDefineLabel;
    }
    return status::kNormal;
}

uint16_t add_named_label(LabelStore& store, std::string_view name, uint16_t address)
{
    return add_symbol_label(store, name, "", address);
}

uint16_t add_data_area(LabelStore& store, DataAreaKind kind, uint16_t start, uint32_t length,
                       uint16_t element_size)
{
    // Only the new start is tested: a new area may begin before an earlier
    // one and enclose it.
    if (store.areas.first_containing(start) != nullptr) {
        return status::kAreaAlreadyDefined;
    }
    if (!store.areas.append(DataArea{kind, start, length, element_size})) {
        return status::kCouldNotDefineArea;
    }
    return status::kNormal;
}

const LabelEntry* use_label_at(LabelStore& store, uint16_t address)
{
    return store.entries.use_first_at(address);
}

const LabelEntry* label_at(const LabelStore& store, uint16_t address)
{
    return store.entries.first_at(address);
}

const LabelEntry* label_named(const LabelStore& store, std::string_view name)
{
    return store.entries.first_named(name);
}

std::string_view shown_comment(const LabelStore& store, const LabelEntry& label)
{
    if (store.entries.names_unique()) {
        return label.comment();
    }
    // The label must belong to this store; its own name then finds at least itself, and the result
    // needs no null test.
    return store.entries.first_named(label.name)->comment();
}

const DataArea* data_area_at(const LabelStore& store, uint16_t address)
{
    return store.areas.first_containing(address);
}

const LabelEntry* name_in_area(LabelStore& store, uint16_t address, std::string& text)
{
    const DataArea* area = store.areas.first_containing(address);
    if (area == nullptr) {
        return nullptr;
    }
    const LabelEntry* label = store.entries.use_first_at(area->start);
    if (label == nullptr) {
        return nullptr;
    }
    const unsigned offset = static_cast<uint16_t>(address - area->start);
    const unsigned element = area->element_size;
    text = label->name;
    if (offset == 0) {
        return label;
    }
    text += '+';
    // An element size of 0 stops here, before the division. With size 4, offset 4 gives "+4",
    // while offset 10 goes on to give "+4*2+2".
    if (element == 0 || offset <= element) {
        append_decimal(text, offset);
        return label;
    }
    append_decimal(text, element);
    text += '*';
    append_decimal(text, offset / element);
    if (offset % element != 0) {
        text += '+';
        append_decimal(text, offset % element);
    }
    return label;
}

uint16_t inner_call_label_offset(const LabelStore& store, uint8_t length, uint16_t address)
{
    if (length <= 1) {
        return 0;
    }
    // The end is exclusive: length 3 at 0x1000 searches 0x1001 and 0x1002. The instruction's own
    // address is left out, so an offset of 0 can only mean none.
    const LabelEntry* label = store.entries.first_in_range_with_prefix(
        uint32_t{address} + 1, uint32_t{address} + length, "MDL");
    return label == nullptr ? 0 : static_cast<uint16_t>(label->address - address);
}
