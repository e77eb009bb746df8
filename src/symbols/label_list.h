#pragma once
// The label list: entries in the order they were added, with an index by
// address and one by name that every change keeps current. Lookups answer
// as a walk from the head of the list would: the first match wins.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A multiplicative hash of a name's first sixteen characters, read as two
// words, and its length: names are short, and this costs a fraction of a
// hash that walks them a character at a time. The empty name hashes to 0.
inline uint32_t label_name_hash(std::string_view name)
{
    if (name.empty()) {
        return 0;
    }
    uint64_t words[2] = {0, 0};
    std::memcpy(words, name.data(), name.size() < sizeof words ? name.size() : sizeof words);
    uint64_t hash = (words[0] + name.size()) * 0x9E3779B97F4A7C15u;
    hash ^= words[1] * 0xC2B2AE3D27D4EB4Fu;
    hash ^= hash >> 32;
    return static_cast<uint32_t>((hash * 0x9E3779B97F4A7C15u) >> 32);
}

// A label's name, held in the entry itself: names are short (the symbol
// file admits 8 characters, generated names have 7), and a string of its
// own per label would cost more memory than the rest of the entry. The
// name keeps its hash, which the list's name index is built on.
class LabelName {
public:
    static constexpr size_t kRoom = 14;  // the most characters a name holds

    // Takes at most kRoom characters of name.
    void assign(std::string_view name)
    {
        size_ = static_cast<uint8_t>(name.size() < kRoom ? name.size() : kRoom);
        std::memcpy(text_, name.data(), size_);
        text_[size_] = '\0';
        hash_ = label_name_hash(view());
    }
    uint32_t hash() const { return hash_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const char* data() const { return text_; }
    const char* c_str() const { return text_; }
    std::string_view view() const { return std::string_view(text_, size_); }
    operator std::string_view() const { return view(); }
    std::string_view substr(size_t position, size_t count = std::string_view::npos) const
    {
        return view().substr(position, count);
    }
    int compare(size_t position, size_t count, std::string_view other) const
    {
        return view().compare(position, count, other);
    }
    friend bool operator==(const LabelName& name, std::string_view other)
    {
        return name.view() == other;
    }

private:
    uint32_t hash_ = 0;  // that of the empty name
    char text_[kRoom + 1] = {};
    uint8_t size_ = 0;
};

struct LabelEntry {
    uint16_t address = 0;
    bool used = false;         // set each time the label is shown by its address
    LabelName name;            // at most 8 characters from a symbol file
    std::string_view comment;  // at most 79 characters, held by the list
};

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
    bool has_comments() const { return !text_blocks_.empty(); }

    // Appends an entry; false (nothing added) when the list is full or the
    // name is longer than a LabelName holds.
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
    // Makes room in every index for the entry at address that append adds
    // as index.
    void reserve_index(uint32_t index, uint16_t address);
    void link_address(uint32_t index);
    void link_name(uint32_t index);
    void unlink_name(uint32_t index);
    size_t bucket_of(uint32_t hash) const { return hash & (name_buckets_.size() - 1); }

    // Keeps text for the life of the list (until clear()).
    std::string_view keep_text(std::string_view text);

    std::vector<std::unique_ptr<LabelEntry[]>> blocks_;
    // The comments, packed in blocks that never move.
    std::vector<std::unique_ptr<char[]>> text_blocks_;
    char* text_at_ = nullptr;  // where the next text goes in the last block
    size_t text_room_ = 0;     // characters left there
    size_t size_ = 0;
    struct FreeMemory {
        void operator()(void* memory) const { std::free(memory); }
    };
    static constexpr uint16_t kWideSlot = 0xFFFF;
    // By address (65536 slots once an entry exists): one more than the
    // index of the first entry there, 0 for none, and kWideSlot for an index
    // too large for the slot, which wide_first_at_ (made when the list gets
    // that long) then holds. The last entry at each address, and per entry
    // the next one at its address, are only kept once some address holds
    // two (generated labels never share one).
    std::unique_ptr<uint16_t[], FreeMemory> first_at_;
    std::vector<int32_t> wide_first_at_;
    std::vector<int32_t> last_at_;
    std::vector<int32_t> next_at_;
    // By name: hash chains in list order, through next_named_.
    std::vector<int32_t> name_buckets_;
    std::vector<int32_t> next_named_;
    bool names_unique_ = true;
    size_t capacity_ = kDefaultLabelCapacity;
};
