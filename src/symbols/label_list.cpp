#include "symbols/label_list.h"

#include <cstdlib>
#include <cstring>
#include <new>


namespace {

constexpr size_t kAddressSlots = 65536;
constexpr size_t kFirstBucketCount = 64;

constexpr size_t kTextBlockSize = 4096;

bool begins_with(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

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
    if (name_buckets_.empty()) {
        return nullptr;
    }
    for (int32_t index = name_buckets_[bucket_of(label_name_hash(name))]; index >= 0;
         index = next_named_[static_cast<size_t>(index)]) {
        const LabelEntry& candidate = entry(static_cast<size_t>(index));
        if (candidate.name == name) {
            return &candidate;
        }
    }
    return nullptr;
}

const LabelEntry* LabelList::first_in_range_with_prefix(uint32_t first, uint32_t end,
                                                        std::string_view prefix) const
{
    int32_t best = -1;
    for (uint32_t address = first; address < end && address < kAddressSlots; ++address) {
        for (int32_t index = first_index(static_cast<uint16_t>(address)); index >= 0;
             index = next_at_.empty() ? -1 : next_at_[static_cast<size_t>(index)]) {
            if (begins_with(entry(static_cast<size_t>(index)).name, prefix)) {
                if (best < 0 || index < best) {
                    best = index;
                }
                break;  // later entries at this address stand later in the list
            }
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
    reserve_index(static_cast<uint32_t>(index), address);
    const std::string_view kept_comment = keep_text(comment);
    LabelEntry& added = entry(index);
    added.address = address;
    added.used = false;
    added.name.assign(name);
    added.comment = kept_comment;
    ++size_;
    link_address(static_cast<uint32_t>(index));
    link_name(static_cast<uint32_t>(index));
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

void LabelList::rename(size_t index, std::string_view name)
{
    const auto at = static_cast<uint32_t>(index);
    unlink_name(at);
    entry(at).name.assign(name);
    link_name(at);
}

std::string_view LabelList::keep_text(std::string_view text)
{
    if (text.empty()) {
        return {};
    }
    if (text.size() > text_room_) {
        const size_t size = text.size() > kTextBlockSize ? text.size() : kTextBlockSize;
        text_blocks_.reserve(text_blocks_.size() + 1);
        text_blocks_.push_back(std::make_unique<char[]>(size));
        text_at_ = text_blocks_.back().get();
        text_room_ = size;
    }
    char* const at = text_at_;
    std::memcpy(at, text.data(), text.size());
    text_at_ += text.size();
    text_room_ -= text.size();
    return std::string_view(at, text.size());
}

void LabelList::clear()
{
    blocks_.clear();
    text_blocks_.clear();
    text_at_ = nullptr;
    text_room_ = 0;
    size_ = 0;
    first_at_.reset();
    wide_first_at_.clear();
    last_at_.clear();
    next_at_.clear();
    name_buckets_.clear();
    next_named_.clear();
    names_unique_ = true;
}

// Every allocation happens here, before the entry is added: should one
// fail, the list and its indexes still agree.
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
    if (last_at_.empty() && first_index(address) >= 0) {
        // The first address to hold two entries: until now every entry was
        // the only one at its address, so the last entry is the first.
        std::vector<int32_t> last(kAddressSlots);
        for (uint32_t slot = 0; slot < kAddressSlots; ++slot) {
            last[slot] = first_index(static_cast<uint16_t>(slot));
        }
        last_at_.swap(last);
        next_at_.assign(index, -1);
    }
    if ((index & (kBlockSize - 1)) == 0) {
        blocks_.push_back(std::make_unique<LabelEntry[]>(kBlockSize));
    }
    if (!last_at_.empty()) {
        next_at_.push_back(-1);
    }
    next_named_.push_back(-1);
    if (index < name_buckets_.size()) {
        return;
    }
    // The table doubles when it would hold more entries than buckets, which
    // keeps chains short. Relinking from the last entry down, each at its
    // chain's head, leaves every chain in list order.
    size_t buckets = name_buckets_.empty() ? kFirstBucketCount : name_buckets_.size();
    while (buckets < size_t{index} + 1) {
        buckets *= 2;
    }
    std::vector<int32_t> table(buckets, -1);
    name_buckets_.swap(table);
    for (uint32_t i = index; i-- > 0;) {
        int32_t& head = name_buckets_[bucket_of(entry(i).name.hash())];
        next_named_[i] = head;
        head = static_cast<int32_t>(i);
    }
}

void LabelList::link_address(uint32_t index)
{
    const uint16_t address = entry(index).address;
    if (first_index(address) < 0) {
        if (index + 1 < kWideSlot) {
            first_at_[address] = static_cast<uint16_t>(index + 1);
        } else {
            first_at_[address] = kWideSlot;
            wide_first_at_[address] = static_cast<int32_t>(index);
        }
        if (!last_at_.empty()) {
            last_at_[address] = static_cast<int32_t>(index);
        }
        return;
    }
    next_at_[static_cast<size_t>(last_at_[address])] = static_cast<int32_t>(index);
    last_at_[address] = static_cast<int32_t>(index);
}

// Links entry index into its chain at the place its list position gives,
// and notes when another entry on the chain bears the same name.
void LabelList::link_name(uint32_t index)
{
    const std::string_view name = entry(index).name;
    int32_t* link = &name_buckets_[bucket_of(entry(index).name.hash())];
    while (*link >= 0 && static_cast<uint32_t>(*link) < index) {
        names_unique_ = names_unique_ && entry(static_cast<size_t>(*link)).name != name;
        link = &next_named_[static_cast<size_t>(*link)];
    }
    next_named_[index] = *link;
    *link = static_cast<int32_t>(index);
    for (int32_t later = next_named_[index]; later >= 0; later = next_named_[static_cast<size_t>(later)]) {
        names_unique_ = names_unique_ && entry(static_cast<size_t>(later)).name != name;
    }
}

void LabelList::unlink_name(uint32_t index)
{
    int32_t* link = &name_buckets_[bucket_of(entry(index).name.hash())];
    while (*link >= 0 && static_cast<uint32_t>(*link) != index) {
        link = &next_named_[static_cast<size_t>(*link)];
    }
    if (*link >= 0) {
        *link = next_named_[index];
    }
}
