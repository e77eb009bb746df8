#pragma once
// The label list: entries in the order they were added, with an index by
// address and one by name that every change keeps current. Lookups answer
// as a walk from the head of the list would: the first match wins.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

struct LabelEntry {
    uint16_t address = 0;
    bool used = false;    // set each time the label is shown by its address
    std::string name;     // at most 8 characters
    std::string comment;  // at most 79 characters
};

// The most labels a run holds; adding beyond it is refused like a failed
// allocation.
constexpr size_t kDefaultLabelCapacity = 1u << 20;

class LabelList {
public:
    using const_iterator = std::deque<LabelEntry>::const_iterator;

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const LabelEntry& operator[](size_t index) const { return entries_[index]; }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    // The first entry at address, or null. Entries stay where they are
    // until clear(), so the pointer stays valid while labels are added.
    const LabelEntry* first_at(uint16_t address) const;
    // As first_at, and marks the entry used.
    const LabelEntry* use_first_at(uint16_t address);
    // The first entry named name, or null.
    const LabelEntry* first_named(std::string_view name) const;
    // The first entry in list order whose address lies in first to end - 1
    // (end at most 65536) and whose name begins with prefix, or null.
    const LabelEntry* first_in_range_with_prefix(uint32_t first, uint32_t end,
                                                 std::string_view prefix) const;
    // False once two entries may share a name. While it is true, every
    // entry is the first of its name.
    bool names_unique() const { return names_unique_; }

    // Appends an entry; false (nothing added) when the list is full.
    bool append(uint16_t address, std::string name, std::string comment);
    // Gives the first entry at address a new name; nothing when there is none.
    void rename_first_at(uint16_t address, std::string name);
    // Gives entry index a new name.
    void rename(size_t index, std::string name);
    // Marks entry index used.
    void mark_used(size_t index) { entries_[index].used = true; }

    void clear();
    void set_capacity(size_t capacity) { capacity_ = capacity; }

private:
    // Makes room in every index for the entry that append adds as index.
    void reserve_index(uint32_t index);
    void link_address(uint32_t index);
    void link_name(uint32_t index);
    void unlink_name(uint32_t index);
    size_t bucket_of(std::string_view name) const;

    std::deque<LabelEntry> entries_;
    // By address (65536 slots once an entry exists): first and last entry
    // there, -1 for none; per entry the next one at its address.
    std::vector<int32_t> first_at_;
    std::vector<int32_t> last_at_;
    std::vector<int32_t> next_at_;
    // By name: hash chains in list order, through next_named_.
    std::vector<int32_t> name_buckets_;
    std::vector<int32_t> next_named_;
    bool names_unique_ = true;
    size_t capacity_ = kDefaultLabelCapacity;
};
