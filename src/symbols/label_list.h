#pragma once
// The label list: entries in the order they were added, with an index by
// address and one by name that every change keeps current. Lookups answer
// as a walk from the head of the list would: the first match wins. A name
// that spells the address of the first entry there, as a generated name
// does, is found by name through the address index: most labels of a run
// are generated, and they cost the name index nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "symbols/label_entry.h"

// The most labels a run holds; adding beyond it is refused like a failed
// allocation.
constexpr size_t kDefaultLabelCapacity = 1u << 20;

class LabelList {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = LabelEntry;
        using difference_type = std::ptrdiff_t;
        using pointer = const LabelEntry*;
        using reference = const LabelEntry&;

        const_iterator(const LabelList* list, size_t index) : list_(list), index_(index) {}
        reference operator*() const { return (*list_)[index_]; }
        pointer operator->() const { return &(*list_)[index_]; }
        const_iterator& operator++()
        {
            ++index_;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }
        bool operator!=(const const_iterator& other) const { return index_ != other.index_; }

    private:
        const LabelList* list_;
        size_t index_;
    };

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const LabelEntry& operator[](size_t index) const { return entry(index); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size_); }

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
    // Whether some entry has a comment; without one every comment is empty.
    bool has_comments() const { return has_comments_; }

    // Appends an entry; false (nothing added) when the list is full or the
    // name is longer than LabelName::kRoom characters.
    bool append(uint16_t address, std::string_view name, std::string_view comment);
    // Gives the first entry at address a new name (of at most
    // LabelName::kRoom characters); nothing when there is none.
    void rename_first_at(uint16_t address, std::string_view name);
    // Gives entry index a new name (of at most LabelName::kRoom characters).
    void rename(size_t index, std::string_view name);
    // Marks entry index used.
    void mark_used(size_t index) { entry(index).used = true; }

    void clear();
    void set_capacity(size_t capacity) { capacity_ = capacity; }

private:
    // Entries live in blocks that never move, so that pointers to them stay
    // valid and adding one copies nothing.
    static constexpr unsigned kBlockShift = 8;
    static constexpr size_t kBlockSize = size_t{1} << kBlockShift;
    static constexpr uint16_t kWideSlot = 0xFFFF;

    LabelEntry& entry(size_t index) const
    {
        return blocks_[index >> kBlockShift][index & (kBlockSize - 1)];
    }
    // The first entry at address, -1 for none.
    int32_t first_index(uint16_t address) const
    {
        if (!first_at_) {
            return -1;
        }
        const uint16_t slot = first_at_[address];
        return slot == kWideSlot ? wide_first_at_[address] : int32_t{slot} - 1;
    }
    // The first entry at address in list order for which matches(index)
    // holds, -1 for none. The first entry is tried first; the others are
    // walked back from the last, and the earliest match wins.
    template <typename Match>
    int32_t first_at_matching(uint16_t address, Match matches) const
    {
        const int32_t first = first_index(address);
        if (first < 0 || matches(first)) {
            return first;
        }
        int32_t found = -1;
        if (!before_at_.empty()) {
            for (int32_t at = before_at_[static_cast<size_t>(first)]; at != first;
                 at = before_at_[static_cast<size_t>(at)]) {
                if (matches(at)) {
                    found = at;
                }
            }
        }
        return found;
    }
    // The first entry named name, which spells the address spelled (-1
    // for none) as a generated name does; -1 for none.
    int32_t first_named_index(std::string_view name, int32_t spelled) const;
    // Whether entry index, named so that it spells the address spelled (or
    // -1), is found through the address index alone: the first entry at its
    // address (as every generated label is) with a name that spells that
    // address. The name index holds every other entry.
    bool found_by_address(uint32_t index, int32_t spelled) const
    {
        const uint16_t address = entry(index).address;
        return spelled == int32_t{address} && first_index(address) == static_cast<int32_t>(index);
    }

    // Make room in the address index for the entry at address that append
    // adds as index, and for a name with its comment: its text and its
    // place in the name index.
    void reserve_index(uint32_t index, uint16_t address);
    // by_address: the entry is found through the address index alone.
    void reserve_name(std::string_view name, std::string_view comment, bool by_address);
    void set_first_at(uint16_t address, uint32_t index);
    void link_address(uint32_t index);
    // Notes whether an entry other than index already bears name (which
    // spells the address spelled, or -1).
    void note_name(uint32_t index, std::string_view name, int32_t spelled);
    // Gives named its name and comment, in text blocks (keep_name) when the
    // name holds neither itself.
    void name_entry(LabelEntry& named, std::string_view name, std::string_view comment);
    void keep_name(LabelEntry& named, std::string_view name, std::string_view comment);
    void link_every_entry(uint32_t count);
    // Put entry index on its name's chain and take it off: only entries
    // not found through the address index alone are on one.
    void link_name(uint32_t index);
    void unlink_name(uint32_t index);
    void grow_name_buckets();
    // Puts node on its chain at the place of its entry in the list.
    void insert_node(int32_t node);
    size_t bucket_of(std::string_view name) const
    {
        return label_name_hash(name) & (name_buckets_.size() - 1);
    }

    // size characters that stay for the life of the list (until clear()):
    // reserve_text makes the room before anything changes, take_text takes it.
    void reserve_text(size_t size);
    char* take_text(size_t size);

    std::vector<std::unique_ptr<LabelEntry[]>> blocks_;
    // Long names and those with comments, packed in blocks that never move.
    std::vector<std::unique_ptr<char[]>> text_blocks_;
    char* text_at_ = nullptr;  // where the next text goes in the last block
    size_t text_room_ = 0;     // characters left there
    size_t size_ = 0;
    bool has_comments_ = false;
    struct FreeMemory {
        void operator()(void* memory) const { std::free(memory); }
    };
    // By address (65536 slots once an entry exists): one more than the
    // index of the first entry there, 0 for none, and kWideSlot for an index
    // too large for the slot, which wide_first_at_ (made when the list gets
    // that long) then holds. Once some address holds two entries, before_at_
    // links every entry to the one before it at its address, and the first
    // one to the last: until then each address holds at most one (generated
    // labels never share one) and no link is kept. Lookups by address read
    // the slot alone.
    std::unique_ptr<uint16_t[], FreeMemory> first_at_;
    std::vector<int32_t> wide_first_at_;
    std::vector<int32_t> before_at_;
    // By name, for the entries not found through the address index alone:
    // hash chains of nodes in list order.
    struct NameNode {
        int32_t entry;
        int32_t next;
    };
    std::vector<int32_t> name_buckets_;
    std::vector<NameNode> name_nodes_;
    int32_t free_node_ = -1;  // the first node of no chain, linked through next
    size_t named_count_ = 0;  // entries on the chains
    bool names_unique_ = true;
    size_t capacity_ = kDefaultLabelCapacity;
};
