#pragma once
// The data-area list: areas in the order they were added, with an index
// that gives for every address the first area (list order) containing it.
#include <cstddef>
#include <cstdint>
#include <vector>

enum class DataAreaKind : uint8_t { Bytes = 0, Words = 1, String = 2, Bits = 3 };

struct DataArea {
    DataAreaKind kind = DataAreaKind::Bytes;  // other values render as Bytes
    uint16_t start = 0;
    uint32_t length = 0;  // up to 65536: an area may cover the whole address space
    uint16_t element_size = 0;
};

// The most areas a run holds; adding beyond it is refused like a failed
// allocation.
constexpr size_t kDefaultAreaCapacity = 1u << 20;

class DataAreaList {
public:
    using const_iterator = std::vector<DataArea>::const_iterator;

    size_t size() const { return areas_.size(); }
    bool empty() const { return areas_.empty(); }
    const DataArea& operator[](size_t index) const { return areas_[index]; }
    const_iterator begin() const { return areas_.begin(); }
    const_iterator end() const { return areas_.end(); }

    // The first area that contains address, or null. An area whose last
    // address is 0xFFFF contains it (the sum is taken wider than 16 bits).
    // The pointer is valid until the next append.
    const DataArea* first_containing(uint16_t address) const;

    // Appends an area; false (nothing added) when the list is full.
    bool append(const DataArea& area);

    void clear();
    void set_capacity(size_t capacity) { capacity_ = capacity; }

private:
    void claim_free_slots(uint32_t start, uint32_t end, uint32_t number);
    void set_slot(uint32_t slot, uint32_t number);

    // A slot holding this number looks in wide_first_at_.
    static constexpr uint16_t kWideSlot = 0xFFFF;

    std::vector<DataArea> areas_;
    // 65536 slots once an area exists: 1 + the index of the first area
    // containing each address, 0 for none, kWideSlot past 65 534 areas.
    std::vector<uint16_t> first_at_;
    std::vector<int32_t> wide_first_at_;  // 65536 slots once a number is wide
    // One bit per slot already claimed, and one per 64 slots all claimed,
    // so that each slot is written once however much the areas overlap.
    std::vector<uint64_t> claimed_;
    std::vector<uint64_t> full_words_;
    size_t capacity_ = kDefaultAreaCapacity;
};
