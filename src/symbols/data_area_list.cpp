#include "symbols/data_area_list.h"

#include <algorithm>
#include <bit>

namespace {

constexpr uint32_t kAddressSlots = 65536;
constexpr uint32_t kSlotWords = kAddressSlots / 64;

// The bits of one 64-slot word from bit `from` up to (not including) `to`.
uint64_t bit_range(uint32_t from, uint32_t to)
{
    const uint64_t below_to = to >= 64 ? ~uint64_t{0} : (uint64_t{1} << to) - 1;
    return below_to & ~((uint64_t{1} << from) - 1);
}

}  // namespace

const DataArea* DataAreaList::first_containing(uint16_t address) const
{
    if (first_at_.empty()) {
        return nullptr;
    }
    const uint16_t slot = first_at_[address];
    if (slot == 0) {
        return nullptr;
    }
    const size_t index = slot == kWideSlot ? static_cast<size_t>(wide_first_at_[address]) : slot - 1u;
    return &areas_[index];
}

// Areas are only appended, so a new area claims just the slots that no
// earlier area holds.
bool DataAreaList::append(const DataArea& area)
{
    if (areas_.size() >= capacity_) {
        return false;
    }
    if (first_at_.empty()) {
        first_at_.assign(kAddressSlots, 0);
        claimed_.assign(kSlotWords, 0);
        full_words_.assign(kSlotWords / 64, 0);
    }
    areas_.push_back(area);
    const uint32_t end = std::min<uint32_t>(uint32_t{area.start} + area.length, kAddressSlots);
    if (area.start < end) {
        claim_free_slots(area.start, end, static_cast<uint32_t>(areas_.size()));
    }
    return true;
}

// Gives number (1 + the area's index) to every unclaimed slot from start up
// to (not including) end, a word of 64 slots at a time.
void DataAreaList::claim_free_slots(uint32_t start, uint32_t end, uint32_t number)
{
    for (uint32_t word = start / 64; word * 64 < end; ++word) {
        if ((full_words_[word / 64] >> (word % 64)) & 1) {
            continue;
        }
        const uint32_t base = word * 64;
        const uint32_t from = start > base ? start - base : 0;
        const uint32_t to = std::min<uint32_t>(end - base, 64);
        uint64_t unclaimed = bit_range(from, to) & ~claimed_[word];
        claimed_[word] |= unclaimed;
        if (claimed_[word] == ~uint64_t{0}) {
            full_words_[word / 64] |= uint64_t{1} << (word % 64);
        }
        if (unclaimed == bit_range(from, to) && number < kWideSlot) {
            // The usual case: a stretch of slots that no area held yet.
            std::fill(first_at_.begin() + base + from, first_at_.begin() + base + to,
                      static_cast<uint16_t>(number));
            continue;
        }
        while (unclaimed != 0) {
            set_slot(base + static_cast<uint32_t>(std::countr_zero(unclaimed)), number);
            unclaimed &= unclaimed - 1;
        }
    }
}

void DataAreaList::set_slot(uint32_t slot, uint32_t number)
{
    if (number < kWideSlot) {
        first_at_[slot] = static_cast<uint16_t>(number);
        return;
    }
    if (wide_first_at_.empty()) {
        wide_first_at_.assign(kAddressSlots, -1);
    }
    first_at_[slot] = kWideSlot;
    wide_first_at_[slot] = static_cast<int32_t>(number - 1);
}

void DataAreaList::clear()
{
    areas_.clear();
    first_at_.clear();
    wide_first_at_.clear();
    claimed_.clear();
    full_words_.clear();
}
