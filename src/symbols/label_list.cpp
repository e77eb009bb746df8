#include "symbols/label_list.h"

#include <functional>
#include <utility>

namespace {

constexpr size_t kAddressSlots = 65536;
constexpr size_t kFirstBucketCount = 64;

bool begins_with(const std::string& text, std::string_view prefix)
{
    return std::string_view(text).substr(0, prefix.size()) == prefix;
}

}  // namespace

const LabelEntry* LabelList::first_at(uint16_t address) const
{
    if (first_at_.empty()) {
        return nullptr;
    }
    const int32_t index = first_at_[address];
    return index < 0 ? nullptr : &entries_[static_cast<size_t>(index)];
}

const LabelEntry* LabelList::use_first_at(uint16_t address)
{
    if (first_at_.empty()) {
        return nullptr;
    }
    const int32_t index = first_at_[address];
    if (index < 0) {
        return nullptr;
    }
    LabelEntry& entry = entries_[static_cast<size_t>(index)];
    entry.used = true;
    return &entry;
}

const LabelEntry* LabelList::first_named(std::string_view name) const
{
    if (name_buckets_.empty()) {
        return nullptr;
    }
    for (int32_t index = name_buckets_[bucket_of(name)]; index >= 0;
         index = next_named_[static_cast<size_t>(index)]) {
        const LabelEntry& entry = entries_[static_cast<size_t>(index)];
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

const LabelEntry* LabelList::first_in_range_with_prefix(uint32_t first, uint32_t end,
                                                        std::string_view prefix) const
{
    if (first_at_.empty()) {
        return nullptr;
    }
    int32_t best = -1;
    for (uint32_t address = first; address < end && address < kAddressSlots; ++address) {
        for (int32_t index = first_at_[address]; index >= 0;
             index = next_at_[static_cast<size_t>(index)]) {
            if (begins_with(entries_[static_cast<size_t>(index)].name, prefix)) {
                if (best < 0 || index < best) {
                    best = index;
                }
                break;  // later entries at this address stand later in the list
            }
        }
    }
    return best < 0 ? nullptr : &entries_[static_cast<size_t>(best)];
}

bool LabelList::append(uint16_t address, std::string name, std::string comment)
{
    const size_t index = entries_.size();
    if (index >= capacity_) {
        return false;
    }
    reserve_index(static_cast<uint32_t>(index));
    entries_.push_back(LabelEntry{address, false, std::move(name), std::move(comment)});
    link_address(static_cast<uint32_t>(index));
    link_name(static_cast<uint32_t>(index));
    return true;
}

void LabelList::rename_first_at(uint16_t address, std::string name)
{
    if (first_at_.empty() || first_at_[address] < 0) {
        return;
    }
    rename(static_cast<size_t>(first_at_[address]), std::move(name));
}

void LabelList::rename(size_t index, std::string name)
{
    const auto at = static_cast<uint32_t>(index);
    unlink_name(at);
    entries_[at].name = std::move(name);
    link_name(at);
}

void LabelList::clear()
{
    entries_.clear();
    first_at_.clear();
    last_at_.clear();
    next_at_.clear();
    name_buckets_.clear();
    next_named_.clear();
    names_unique_ = true;
}

// Every allocation happens here, before the entry is added: should one
// fail, the list and its indexes still agree.
void LabelList::reserve_index(uint32_t index)
{
    if (first_at_.empty()) {
        std::vector<int32_t> first(kAddressSlots, -1);
        std::vector<int32_t> last(kAddressSlots, -1);
        first_at_.swap(first);
        last_at_.swap(last);
    }
    next_at_.resize(index + 1);
    next_at_[index] = -1;
    next_named_.resize(index + 1);
    next_named_[index] = -1;
    if (index < name_buckets_.size()) {
        return;
    }
    // The table doubles when it would hold more entries than buckets, which
    // keeps chains short. Relinking from the last entry down, each at its
    // chain's head, leaves every chain in list order.
    size_t buckets = name_buckets_.empty() ? kFirstBucketCount : name_buckets_.size();
    while (buckets < 2 * (size_t{index} + 1)) {
        buckets *= 2;
    }
    std::vector<int32_t> table(buckets, -1);
    name_buckets_.swap(table);
    for (uint32_t i = index; i-- > 0;) {
        int32_t& head = name_buckets_[bucket_of(entries_[i].name)];
        next_named_[i] = head;
        head = static_cast<int32_t>(i);
    }
}

void LabelList::link_address(uint32_t index)
{
    const uint16_t address = entries_[index].address;
    const int32_t last = last_at_[address];
    if (last >= 0) {
        next_at_[static_cast<size_t>(last)] = static_cast<int32_t>(index);
    } else {
        first_at_[address] = static_cast<int32_t>(index);
    }
    last_at_[address] = static_cast<int32_t>(index);
}

// Links entry index into its chain at the place its list position gives,
// and notes when another entry on the chain bears the same name.
void LabelList::link_name(uint32_t index)
{
    const std::string& name = entries_[index].name;
    int32_t* link = &name_buckets_[bucket_of(name)];
    while (*link >= 0 && static_cast<uint32_t>(*link) < index) {
        names_unique_ = names_unique_ && entries_[static_cast<size_t>(*link)].name != name;
        link = &next_named_[static_cast<size_t>(*link)];
    }
    next_named_[index] = *link;
    *link = static_cast<int32_t>(index);
    for (int32_t later = next_named_[index]; later >= 0; later = next_named_[static_cast<size_t>(later)]) {
        names_unique_ = names_unique_ && entries_[static_cast<size_t>(later)].name != name;
    }
}

void LabelList::unlink_name(uint32_t index)
{
    int32_t* link = &name_buckets_[bucket_of(entries_[index].name)];
    while (*link >= 0 && static_cast<uint32_t>(*link) != index) {
        link = &next_named_[static_cast<size_t>(*link)];
    }
    if (*link >= 0) {
        *link = next_named_[index];
    }
}

size_t LabelList::bucket_of(std::string_view name) const
{
    return std::hash<std::string_view>{}(name) & (name_buckets_.size() - 1);
}
