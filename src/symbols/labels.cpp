#include "symbols/labels.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "app/console.h"
#include "disasm/number_text.h"
#include "symbols/status_codes.h"

namespace {

constexpr size_t kAddressSlots = 65536;

bool has_prefix(const std::string& text, const char* prefix)
{
    return text.compare(0, 3, prefix) == 0;
}

// ---- label indexes -------------------------------------------------------

// The name index is a hash table of chains through next_in_bucket; each
// chain is kept in list order, so the first name match on a chain is the
// first in the list.
size_t name_bucket(const LabelStore& store, const std::string& name)
{
    return std::hash<std::string>{}(name) & (store.name_buckets.size() - 1);
}

// Links entry index into its chain at the place its list position gives.
void link_name(LabelStore& store, uint32_t index)
{
    int32_t* link = &store.name_buckets[name_bucket(store, store.entries[index].name)];
    while (*link >= 0 && static_cast<uint32_t>(*link) < index) {
        link = &store.next_in_bucket[static_cast<size_t>(*link)];
    }
    store.next_in_bucket[index] = *link;
    *link = static_cast<int32_t>(index);
}

void unlink_name(LabelStore& store, uint32_t index)
{
    int32_t* link = &store.name_buckets[name_bucket(store, store.entries[index].name)];
    while (*link >= 0 && static_cast<uint32_t>(*link) != index) {
        link = &store.next_in_bucket[static_cast<size_t>(*link)];
    }
    if (*link >= 0) {
        *link = store.next_in_bucket[index];
    }
}

// Indexes the name of entry index, the last one indexed; the table doubles
// when it holds as many entries as buckets, keeping chains short.
void add_to_name_index(LabelStore& store, uint32_t index)
{
    store.next_in_bucket.push_back(-1);
    if (store.next_in_bucket.size() <= store.name_buckets.size()) {
        link_name(store, index);
        return;
    }
    size_t buckets = store.name_buckets.empty() ? 64 : store.name_buckets.size();
    while (buckets < 2 * store.next_in_bucket.size()) {
        buckets *= 2;
    }
    store.name_buckets.assign(buckets, -1);
    // Linking from the last entry down, each at its chain's head, leaves
    // every chain in list order.
    for (size_t i = store.next_in_bucket.size(); i-- > 0;) {
        int32_t& head = store.name_buckets[name_bucket(store, store.entries[i].name)];
        store.next_in_bucket[i] = head;
        head = static_cast<int32_t>(i);
    }
}

bool label_index_current(const LabelStore& store)
{
    return store.first_label_at.size() == kAddressSlots &&
           store.indexed_labels == store.entries.size();
}

// Indexes every entry not yet covered, from scratch when the list was
// replaced behind the index's back.
void sync_label_index(LabelStore& store)
{
    if (store.first_label_at.size() != kAddressSlots || store.indexed_labels > store.entries.size() ||
        store.next_label_at.size() != store.indexed_labels ||
        store.next_in_bucket.size() != store.indexed_labels) {
        store.first_label_at.assign(kAddressSlots, -1);
        store.next_label_at.clear();
        store.name_buckets.clear();
        store.next_in_bucket.clear();
        store.indexed_labels = 0;
    }
    while (store.indexed_labels < store.entries.size()) {
        const auto index = static_cast<int32_t>(store.indexed_labels);
        const LabelEntry& entry = store.entries[store.indexed_labels];
        store.next_label_at.push_back(-1);
        int32_t* link = &store.first_label_at[entry.address];
        while (*link >= 0) {
            link = &store.next_label_at[static_cast<size_t>(*link)];
        }
        *link = index;
        ++store.indexed_labels;
        add_to_name_index(store, static_cast<uint32_t>(index));
    }
}

int32_t first_label_index_at(const LabelStore& store, uint16_t address)
{
    if (label_index_current(store)) {
        return store.first_label_at[address];
    }
    for (size_t i = 0; i < store.entries.size(); ++i) {
        if (store.entries[i].address == address) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t first_label_index_named(const LabelStore& store, const std::string& name)
{
    if (label_index_current(store)) {
        if (store.name_buckets.empty()) {
            return -1;
        }
        for (int32_t index = store.name_buckets[name_bucket(store, name)]; index >= 0;
             index = store.next_in_bucket[static_cast<size_t>(index)]) {
            if (store.entries[static_cast<size_t>(index)].name == name) {
                return index;
            }
        }
        return -1;
    }
    for (size_t i = 0; i < store.entries.size(); ++i) {
        if (store.entries[i].name == name) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// Gives an indexed entry a new name, moving it between the chains of the
// name index.
void rename_label(LabelStore& store, uint32_t index, const std::string& new_name)
{
    unlink_name(store, index);
    store.entries[index].name = new_name;
    link_name(store, index);
}

void append_label(LabelStore& store, uint16_t address, std::string name, std::string comment)
{
    LabelEntry entry;
    entry.address = address;
    entry.name = std::move(name);
    entry.comment = std::move(comment);
    store.entries.push_back(std::move(entry));
    sync_label_index(store);
    ++store.label_count;
}

// ---- data-area index -----------------------------------------------------

// first_area_at holds, for each address, the first area (list order) that
// contains it. Areas are appended, so a new area only claims the slots that
// no earlier area holds; next_unclaimed skips runs of claimed slots so that
// every slot is written once however much the areas overlap.
uint32_t next_unclaimed_slot(LabelStore& store, uint32_t slot)
{
    uint32_t root = slot;
    while (store.next_unclaimed[root] != root) {
        root = store.next_unclaimed[root];
    }
    while (store.next_unclaimed[slot] != root) {
        const uint32_t next = store.next_unclaimed[slot];
        store.next_unclaimed[slot] = root;
        slot = next;
    }
    return root;
}

void sync_area_index(LabelStore& store)
{
    if (store.first_area_at.size() != kAddressSlots || store.indexed_areas > store.areas.size()) {
        store.first_area_at.assign(kAddressSlots, -1);
        store.next_unclaimed.resize(kAddressSlots + 1);  // the last slot is the end sentinel
        for (uint32_t slot = 0; slot <= kAddressSlots; ++slot) {
            store.next_unclaimed[slot] = slot;
        }
        store.indexed_areas = 0;
    }
    while (store.indexed_areas < store.areas.size()) {
        const DataArea& area = store.areas[store.indexed_areas];
        const uint32_t end = std::min<uint32_t>(uint32_t{area.start} + area.length, kAddressSlots);
        for (uint32_t slot = next_unclaimed_slot(store, area.start); slot < end;
             slot = next_unclaimed_slot(store, slot)) {
            store.first_area_at[slot] = static_cast<int32_t>(store.indexed_areas);
            store.next_unclaimed[slot] = slot + 1;
        }
        ++store.indexed_areas;
    }
}

int32_t first_area_index_at(LabelStore& store, uint16_t address)
{
    // Without areas there is nothing to index; most runs never build it.
    if (store.areas.empty()) {
        return -1;
    }
    sync_area_index(store);
    return store.first_area_at[address];
}

}  // namespace

void reset_label_store(LabelStore& store)
{
    store.entries.clear();
    store.areas.clear();
    store.first_label_at.clear();
    store.next_label_at.clear();
    store.name_buckets.clear();
    store.next_in_bucket.clear();
    store.indexed_labels = 0;
    store.first_area_at.clear();
    store.next_unclaimed.clear();
    store.indexed_areas = 0;
    store.label_count = 0;
    store.pending_start = 0xFFFF;
}

uint16_t add_auto_label(LabelStore& store, const WorkImage& image, std::ostream& console,
                        AutoLabelKind kind, uint16_t address)
{
    if (address < image.start_address || address > image.end_address) {
        return status::kCouldNotDefineLabel;
    }
    // Every code reference moves the starting point of the next pass, even
    // one that makes no label; one into a data area points past the area.
    if (kind != AutoLabelKind::Data) {
        DataArea area;
        if (find_data_area(store, address, area) != 0) {
            store.pending_start = std::min(store.pending_start, address);
        } else {
            const uint32_t last = uint32_t{area.start} + area.length - 1;
            if (last <= image.end_address) {
                store.pending_start = static_cast<uint16_t>(last);
            }
        }
    }
    if (!store.auto_labels_enabled) {
        return status::kCouldNotDefineLabel;
    }
    sync_label_index(store);
    const int32_t existing = store.first_label_at[address];
    if (existing >= 0) {
        const auto index = static_cast<uint32_t>(existing);
        const std::string& name = store.entries[index].name;
        if (kind == AutoLabelKind::Call && has_prefix(name, "LBL")) {
            rename_label(store, index, "MDL" + name.substr(3));
        }
        return status::kLabelAlreadyDefined;
    }
    if (store.entries.size() >= store.label_capacity) {
        if (!store.out_of_memory_warned) {
            store.out_of_memory_warned = true;
            print_console(console, "Warning: No more labels can be added.\n");
        }
        return status::kCouldNotDefineLabel;
    }
    const char* prefix = kind == AutoLabelKind::Call ? "MDL"
                         : kind == AutoLabelKind::Data ? "DAT"
                                                       : "LBL";
    append_label(store, address, hex_text(prefix, address, 4), "");
    return status::kNormal;
}

uint16_t add_symbol_label(LabelStore& store, const std::string& name, const std::string& comment,
                          uint16_t address)
{
    sync_label_index(store);
    if (first_label_index_named(store, name) >= 0) {
        return status::kLabelAlreadyDefined;
    }
    if (store.entries.size() >= store.label_capacity) {
        return status::kCouldNotDefineLabel;
    }
    append_label(store, address, name, comment);
    return status::kNormal;
}

uint16_t add_named_label(LabelStore& store, const std::string& name, uint16_t address)
{
    return add_symbol_label(store, name, "", address);
}

uint16_t label_name_at(LabelStore& store, uint16_t address, std::string& name)
{
    sync_label_index(store);
    const int32_t index = store.first_label_at[address];
    if (index < 0) {
        return status::kUndefinedLabel;
    }
    LabelEntry& entry = store.entries[static_cast<size_t>(index)];
    entry.used = true;
    name = entry.name;
    return status::kNormal;
}

bool label_exists_at(const LabelStore& store, uint16_t address)
{
    return first_label_index_at(store, address) >= 0;
}

uint16_t label_address_of(const LabelStore& store, const std::string& name, uint16_t& address)
{
    const int32_t index = first_label_index_named(store, name);
    if (index < 0) {
        return status::kUndefinedLabel;
    }
    address = store.entries[static_cast<size_t>(index)].address;
    return status::kNormal;
}

uint16_t label_comment_of(const LabelStore& store, const std::string& name, std::string& comment)
{
    const int32_t index = first_label_index_named(store, name);
    if (index < 0) {
        return status::kUndefinedLabel;
    }
    comment = store.entries[static_cast<size_t>(index)].comment;
    return status::kNormal;
}

uint16_t add_data_area(LabelStore& store, DataAreaKind kind, uint16_t start, uint32_t length,
                       uint16_t element_size)
{
    // Only the new start is tested: a new area may begin before an earlier
    // one and enclose it.
    if (first_area_index_at(store, start) >= 0) {
        return status::kAreaAlreadyDefined;
    }
    if (store.areas.size() >= store.area_capacity) {
        return status::kCouldNotDefineArea;
    }
    DataArea area;
    area.kind = kind;
    area.start = start;
    area.length = length;
    area.element_size = element_size;
    store.areas.push_back(area);
    sync_area_index(store);
    return status::kNormal;
}

uint16_t find_data_area(LabelStore& store, uint16_t address, DataArea& area)
{
    const int32_t index = first_area_index_at(store, address);
    if (index < 0) {
        return 1;
    }
    area = store.areas[static_cast<size_t>(index)];
    return status::kNormal;
}

uint16_t name_in_data_area(LabelStore& store, uint16_t address, std::string& text,
                           std::string& comment)
{
    DataArea area;
    if (find_data_area(store, address, area) != 0) {
        return 1;
    }
    std::string name;
    if (label_name_at(store, area.start, name) != 0) {
        return 1;
    }
    const unsigned offset = static_cast<uint16_t>(address - area.start);
    const unsigned element = area.element_size;
    char buffer[64];
    if (offset == 0) {
        text = name;
    } else if (element == 0 || offset <= element) {
        std::snprintf(buffer, sizeof buffer, "%s+%u", name.c_str(), offset);
        text = buffer;
    } else if (offset % element != 0) {
        std::snprintf(buffer, sizeof buffer, "%s+%u*%u+%u", name.c_str(), element, offset / element,
                      offset % element);
        text = buffer;
    } else {
        std::snprintf(buffer, sizeof buffer, "%s+%u*%u", name.c_str(), element, offset / element);
        text = buffer;
    }
    comment.clear();
    label_comment_of(store, name, comment);
    return status::kNormal;
}

void note_inner_labels(LabelStore& store, const WorkImage& image, std::ostream& console,
                       bool final_pass, uint16_t address, uint16_t length)
{
    sync_label_index(store);
    if (final_pass && store.first_label_at[address] >= 0) {
        return;
    }
    const uint32_t end = std::min<uint32_t>(uint32_t{address} + length, kAddressSlots);
    for (uint32_t inner = uint32_t{address} + 1; inner < end; ++inner) {
        if (store.first_label_at[inner] >= 0) {
            // A label is already there, so this adds nothing; it moves
            // pending_start as any jump reference does.
            add_auto_label(store, image, console, AutoLabelKind::Jump, static_cast<uint16_t>(inner));
            return;
        }
    }
}

uint16_t inner_call_label_offset(const LabelStore& store, uint8_t length, uint16_t address)
{
    if (length <= 1) {
        return 0;
    }
    const uint32_t end = std::min<uint32_t>(uint32_t{address} + length, kAddressSlots);
    int64_t best = -1;
    if (label_index_current(store)) {
        for (uint32_t inner = uint32_t{address} + 1; inner < end; ++inner) {
            for (int32_t index = store.first_label_at[inner]; index >= 0;
                 index = store.next_label_at[static_cast<size_t>(index)]) {
                if (has_prefix(store.entries[static_cast<size_t>(index)].name, "MDL")) {
                    if (best < 0 || index < best) {
                        best = index;
                    }
                    break;  // later entries at this address come later in the list
                }
            }
        }
    } else {
        for (size_t i = 0; i < store.entries.size(); ++i) {
            const LabelEntry& entry = store.entries[i];
            if (entry.address > address && entry.address < end && has_prefix(entry.name, "MDL")) {
                best = static_cast<int64_t>(i);
                break;
            }
        }
    }
    if (best < 0) {
        return 0;
    }
    return static_cast<uint16_t>(store.entries[static_cast<size_t>(best)].address - address);
}
