#include "symbols/label_list.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "formats/number_text.h"
#include "formats/text_lines.h"

namespace {

constexpr size_t kAddressSlots = 65536;
constexpr size_t kFirstBucketCount = 64;
constexpr size_t kFirstNodeCount = 16;

constexpr size_t kTextBlockSize = 4096;

constexpr size_t kGeneratedSize = 7;  // "LBL", "MDL" or "DAT" and four digits

bool has_generated_prefix(const char* name)
{
    return (name[0] == 'L' && name[1] == 'B' && name[2] == 'L') ||
           (name[0] == 'M' && name[1] == 'D' && name[2] == 'L') ||
           (name[0] == 'D' && name[1] == 'A' && name[2] == 'T');
}

// The address that name spells when it has the form of a generated name
// (its prefix and four upper-case hexadecimal digits), -1 otherwise. Every
// label added asks it: the characters are compared one by one, which costs
// less than a call of memcmp for each prefix.
int32_t spelled_address(std::string_view name)
{
    if (name.size() != kGeneratedSize || !has_generated_prefix(name.data())) {
        return -1;
    }
    unsigned value = 0;
    for (size_t at = 3; at < kGeneratedSize; ++at) {
        const int digit = hex_digit_value(name[at]);
        if (digit < 0 || name[at] > 'F') {
            return -1;
        }
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return static_cast<int32_t>(value);
}

// As spelled_address(name) for the name of a label at address, which
// mostly spells just that address: formatting it once beats reading the
// digits.
int32_t spelled_address(std::string_view name, uint16_t address)
{
    if (name.size() != kGeneratedSize || !has_generated_prefix(name.data())) {
        return -1;
    }
    char digits[4];
    write_hex4(digits, address);
    return std::memcmp(digits, name.data() + 3, sizeof digits) == 0 ? int32_t{address}
                                                                     : spelled_address(name);
}

bool kept_in_text(std::string_view name, std::string_view comment)
{
    return name.size() > LabelName::kInline || !comment.empty();
}

// A kept name's text: the name, its NUL, the comment's length and the comment.
size_t kept_size(std::string_view name, std::string_view comment)
{
    return name.size() + 1 + sizeof(uint32_t) + comment.size();
}

}  // namespace

// The loops that add and look up labels are flattened into their callers;
// the rare paths (renames, kept texts, the name index, a second entry at an
// address) are kept out of line, so that they do not swell those loops.

const LabelEntry* LabelList::first_at(uint16_t address) const
{
    const int32_t index = first_index(address);
    return index < 0 ? nullptr : &entry(static_cast<size_t>(index));
}

const LabelEntry* LabelList::use_first_at(uint16_t address)
{
    const int32_t index = first_index(address);
    if (index < 0) {
        return nullptr;
    }
    LabelEntry& found = entry(static_cast<size_t>(index));
    found.used = true;
    return &found;
}

const LabelEntry* LabelList::first_named(std::string_view name) const
{
    const int32_t index = first_named_index(name, spelled_address(name));
    return index < 0 ? nullptr : &entry(static_cast<size_t>(index));
}

// The first of the name on the hash chains, or the first entry at the
// address the name spells, whichever stands earlier in the list.
int32_t LabelList::first_named_index(std::string_view name, int32_t spelled) const
{
    int32_t found = -1;
    if (named_count_ != 0) {
        for (int32_t node = name_buckets_[bucket_of(name)]; node >= 0;
             node = name_nodes_[static_cast<size_t>(node)].next) {
            const int32_t index = name_nodes_[static_cast<size_t>(node)].entry;
            if (entry(static_cast<size_t>(index)).name == name) {
                found = index;
                break;
            }
        }
    }
    if (spelled >= 0) {
        const int32_t first = first_index(static_cast<uint16_t>(spelled));
        if (first >= 0 && (found < 0 || first < found) &&
            entry(static_cast<size_t>(first)).name == name) {
            found = first;
        }
    }
    return found;
}

const LabelEntry* LabelList::first_in_range_with_prefix(uint32_t first, uint32_t end,
                                                        std::string_view prefix) const
{
    int32_t best = -1;
    for (uint32_t at = first; at < end && at < kAddressSlots; ++at) {
        const int32_t index = first_at_matching(static_cast<uint16_t>(at), [&](int32_t candidate) {
            return entry(static_cast<size_t>(candidate)).name.view().starts_with(prefix);
        });
        if (index >= 0 && (best < 0 || index < best)) {
            best = index;
        }
    }
    return best < 0 ? nullptr : &entry(static_cast<size_t>(best));
}

bool LabelList::append(uint16_t address, std::string_view name, std::string_view comment)
{
    const size_t index = size_;
    if (index >= capacity_ || name.size() > LabelName::kRoom) {
        return false;
    }
    const int32_t spelled = spelled_address(name, address);
    const bool by_address = spelled == int32_t{address} && first_index(address) < 0;
    reserve_index(static_cast<uint32_t>(index), address);
    if (!by_address || kept_in_text(name, comment)) {
        reserve_name(name, comment, by_address);
    }
    note_name(static_cast<uint32_t>(index), name, spelled);
    LabelEntry& added = entry(index);
    added.address = address;
    added.used = false;
    name_entry(added, name, comment);
    ++size_;
    link_address(static_cast<uint32_t>(index));
    if (!by_address) {
        link_name(static_cast<uint32_t>(index));
    }
    return true;
}

void LabelList::rename_first_at(uint16_t address, std::string_view name)
{
    const int32_t first = first_index(address);
    if (first < 0) {
        return;
    }
    rename(static_cast<size_t>(first), name);
}

[[gnu::noinline]] void LabelList::rename(size_t index, std::string_view name)
{
    name = name.substr(0, LabelName::kRoom);
    const auto at = static_cast<uint32_t>(index);
    LabelEntry& renamed = entry(at);
    // The old text stays where it is, so the comment is copied from there.
    const std::string_view comment = renamed.comment();
    const int32_t spelled = spelled_address(name, renamed.address);
    const bool by_address = found_by_address(at, spelled);
    reserve_name(name, comment, by_address);
    note_name(at, name, spelled);
    if (!found_by_address(at, spelled_address(renamed.name, renamed.address))) {
        unlink_name(at);
    }
    name_entry(renamed, name, comment);
    if (!by_address) {
        link_name(at);
    }
}

void LabelList::note_name(uint32_t index, std::string_view name, int32_t spelled)
{
    if (!names_unique_) {
        return;
    }
    const int32_t found = first_named_index(name, spelled);
    names_unique_ = found < 0 || found == static_cast<int32_t>(index);
}

void LabelList::name_entry(LabelEntry& named, std::string_view name, std::string_view comment)
{
    if (kept_in_text(name, comment)) {
        keep_name(named, name, comment);
    } else {
        named.name.hold(name);
    }
}

[[gnu::noinline]] void LabelList::keep_name(LabelEntry& named, std::string_view name, std::string_view comment)
{
    char* const text = take_text(kept_size(name, comment));
    std::memcpy(text, name.data(), name.size());
    text[name.size()] = '\0';
    const auto length = static_cast<uint32_t>(comment.size());
    std::memcpy(text + name.size() + 1, &length, sizeof length);
    if (!comment.empty()) {
        std::memcpy(text + name.size() + 1 + sizeof length, comment.data(), comment.size());
        has_comments_ = true;
    }
    named.name.point_to(text, name.size());
}

[[gnu::noinline]] void LabelList::reserve_text(size_t size)
{
    if (size <= text_room_) {
        return;
    }
    const size_t block = size > kTextBlockSize ? size : kTextBlockSize;
    text_blocks_.reserve(text_blocks_.size() + 1);
    text_blocks_.push_back(std::make_unique<char[]>(block));
    text_at_ = text_blocks_.back().get();
    text_room_ = block;
}

char* LabelList::take_text(size_t size)
{
    char* const at = text_at_;
    text_at_ += size;
    text_room_ -= size;
    return at;
}

void LabelList::clear()
{
    blocks_.clear();
    text_blocks_.clear();
    text_at_ = nullptr;
    text_room_ = 0;
    size_ = 0;
    has_comments_ = false;
    first_at_.reset();
    wide_first_at_.clear();
    before_at_.clear();
    name_buckets_.clear();
    name_nodes_.clear();
    free_node_ = -1;
    named_count_ = 0;
    names_unique_ = true;
}

// Every allocation happens here and in reserve_name, before the entry is
// added: should one fail, the list and its indexes still agree.
void LabelList::reserve_index(uint32_t index, uint16_t address)
{
    if (!first_at_) {
        // Zeroed by calloc, whose fresh pages cost nothing until a label
        // lands in them.
        first_at_.reset(static_cast<uint16_t*>(std::calloc(kAddressSlots, sizeof(uint16_t))));
        if (!first_at_) {
            throw std::bad_alloc();
        }
    }
    if (index + 1 >= kWideSlot && wide_first_at_.empty()) {
        wide_first_at_.assign(kAddressSlots, -1);
    }
    if ((index & (kBlockSize - 1)) == 0) {
        blocks_.push_back(std::make_unique<LabelEntry[]>(kBlockSize));
    }
    if (before_at_.empty() && first_index(address) >= 0) {
        link_every_entry(index);
    }
    if (!before_at_.empty() && before_at_.size() <= index) {
        before_at_.resize(size_t{index} + 1);
    }
}

// The first address to hold two entries: until now each of the count
// entries was the only one at its address, and so the one before itself.
[[gnu::noinline]] void LabelList::link_every_entry(uint32_t count)
{
    std::vector<int32_t> links(count);
    for (uint32_t i = 0; i < count; ++i) {
        links[i] = static_cast<int32_t>(i);
    }
    before_at_.swap(links);
}

[[gnu::noinline]] void LabelList::reserve_name(std::string_view name, std::string_view comment, bool by_address)
{
    if (kept_in_text(name, comment)) {
        reserve_text(kept_size(name, comment));
    }
    if (by_address) {
        return;
    }
    if (free_node_ < 0 && name_nodes_.size() == name_nodes_.capacity()) {
        name_nodes_.reserve(name_nodes_.empty() ? kFirstNodeCount : 2 * name_nodes_.size());
    }
    if (named_count_ + 1 > name_buckets_.size()) {
        grow_name_buckets();
    }
}

// The table doubles when it would hold more names than buckets, which
// keeps chains short; each node goes to its place in list order.
[[gnu::noinline]] void LabelList::grow_name_buckets()
{
    std::vector<int32_t> old(name_buckets_.empty() ? kFirstBucketCount : 2 * name_buckets_.size(), -1);
    old.swap(name_buckets_);
    for (int32_t head : old) {
        for (int32_t node = head; node >= 0;) {
            const int32_t next = name_nodes_[static_cast<size_t>(node)].next;
            insert_node(node);
            node = next;
        }
    }
}

void LabelList::insert_node(int32_t node)
{
    const int32_t index = name_nodes_[static_cast<size_t>(node)].entry;
    int32_t* link = &name_buckets_[bucket_of(entry(static_cast<size_t>(index)).name)];
    while (*link >= 0 && name_nodes_[static_cast<size_t>(*link)].entry < index) {
        link = &name_nodes_[static_cast<size_t>(*link)].next;
    }
    name_nodes_[static_cast<size_t>(node)].next = *link;
    *link = node;
}

void LabelList::set_first_at(uint16_t address, uint32_t index)
{
    if (index + 1 < kWideSlot) {
        first_at_[address] = static_cast<uint16_t>(index + 1);
    } else {
        first_at_[address] = kWideSlot;
        wide_first_at_[address] = static_cast<int32_t>(index);
    }
}

// Entry index becomes the first at its address or, after the last, the one
// before the first.
void LabelList::link_address(uint32_t index)
{
    const uint16_t address = entry(index).address;
    const int32_t first = first_index(address);
    if (first < 0) {
        set_first_at(address, index);
        if (!before_at_.empty()) {
            before_at_[index] = static_cast<int32_t>(index);
        }
        return;
    }
    before_at_[index] = before_at_[static_cast<size_t>(first)];
    before_at_[static_cast<size_t>(first)] = static_cast<int32_t>(index);
}

[[gnu::noinline]] void LabelList::link_name(uint32_t index)
{
    int32_t node = free_node_;
    if (node >= 0) {
        free_node_ = name_nodes_[static_cast<size_t>(node)].next;
    } else {
        node = static_cast<int32_t>(name_nodes_.size());
        name_nodes_.push_back({});  // within the capacity reserve_name made
    }
    name_nodes_[static_cast<size_t>(node)].entry = static_cast<int32_t>(index);
    insert_node(node);
    ++named_count_;
}

[[gnu::noinline]] void LabelList::unlink_name(uint32_t index)
{
    int32_t* link = &name_buckets_[bucket_of(entry(index).name)];
    while (*link >= 0 && name_nodes_[static_cast<size_t>(*link)].entry != static_cast<int32_t>(index)) {
        link = &name_nodes_[static_cast<size_t>(*link)].next;
    }
    if (*link < 0) {
        return;
    }
    const int32_t node = *link;
    *link = name_nodes_[static_cast<size_t>(node)].next;
    name_nodes_[static_cast<size_t>(node)].next = free_node_;
    free_node_ = node;
    --named_count_;
}
