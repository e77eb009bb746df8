#include "symbols/data_area_list.h"

#include <algorithm>

namespace {

constexpr uint32_t kAddressSlots = 65536;

}  // namespace

const DataArea* DataAreaList::first_containing(uint16_t address) const
{
    if (first_at_.empty()) {
        return nullptr;
    }
    const int32_t index = first_at_[address];
    return index < 0 ? nullptr : &areas_[static_cast<size_t>(index)];
}

// Areas are only appended, so a new area claims just the slots that no
// earlier area holds.
bool DataAreaList::append(const DataArea& area)
{
    if (areas_.size() >= capacity_) {
        return false;
    }
    if (first_at_.empty()) {
        std::vector<int32_t> first(kAddressSlots, -1);
        std::vector<uint32_t> unclaimed(kAddressSlots + 1);  // the last slot is the end sentinel
        for (uint32_t slot = 0; slot <= kAddressSlots; ++slot) {
            unclaimed[slot] = slot;
        }
        first_at_.swap(first);
        next_unclaimed_.swap(unclaimed);
    }
    areas_.push_back(area);
    const auto index = static_cast<int32_t>(areas_.size() - 1);
    const uint32_t end = std::min<uint32_t>(uint32_t{area.start} + area.length, kAddressSlots);
    for (uint32_t slot = next_unclaimed_slot(area.start); slot < end; slot = next_unclaimed_slot(slot)) {
        first_at_[slot] = index;
        next_unclaimed_[slot] = slot + 1;
    }
    return true;
}

void DataAreaList::clear()
{
    areas_.clear();
    first_at_.clear();
    next_unclaimed_.clear();
}

// The first unclaimed slot at or after slot, shortening the path on the way.
uint32_t DataAreaList::next_unclaimed_slot(uint32_t slot)
{
    uint32_t root = slot;
    while (next_unclaimed_[root] != root) {
        root = next_unclaimed_[root];
    }
    while (next_unclaimed_[slot] != root) {
        const uint32_t next = next_unclaimed_[slot];
        next_unclaimed_[slot] = root;
        slot = next;
    }
    return root;
}
