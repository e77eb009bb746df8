#pragma once
// A set of 16-bit addresses, one bit each (8 KB), which can tell how many
// of its members lie below an address once it is sealed: that count places
// a record per member in a dense array.
#include <cstddef>
#include <cstdint>
#include <vector>

// The number of bits set in word. std::popcount becomes a library call on
// targets without an instruction for it, which costs more than these steps.
inline unsigned bits_set(uint64_t word)
{
    word -= (word >> 1) & 0x5555555555555555u;
    word = (word & 0x3333333333333333u) + ((word >> 2) & 0x3333333333333333u);
    word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<unsigned>((word * 0x0101010101010101u) >> 56);
}

class AddressSet {
public:
    AddressSet() : words_(kWords, 0) {}

    bool contains(uint16_t address) const
    {
        return ((words_[address >> 6] >> (address & 63)) & 1) != 0;
    }
    // The members among the count (1 to 64) addresses from address, which
    // must not pass the end of its 64-bit word, as bits from bit 0 up.
    uint64_t members_from(uint16_t address, uint32_t count) const
    {
        const uint64_t word = words_[address >> 6] >> (address & 63);
        return count >= 64 ? word : word & ((uint64_t{1} << count) - 1);
    }
    void insert(uint16_t address) { words_[address >> 6] |= uint64_t{1} << (address & 63); }

    // Counts the members ahead of each word; rank() is valid from here on,
    // until the next insert.
    void seal()
    {
        ahead_.resize(kWords);
        size_t count = 0;
        for (size_t w = 0; w < kWords; ++w) {
            ahead_[w] = static_cast<uint16_t>(count);
            count += bits_set(words_[w]);
        }
        size_ = count;
    }
    // After seal(): the number of members below address.
    size_t rank(uint16_t address) const
    {
        const uint64_t below = (uint64_t{1} << (address & 63)) - 1;
        return ahead_[address >> 6] + bits_set(words_[address >> 6] & below);
    }
    // After seal(): the number of members.
    size_t size() const { return size_; }

private:
    static constexpr size_t kWords = 65536 / 64;
    std::vector<uint64_t> words_;
    std::vector<uint16_t> ahead_;  // at most 1023 * 64 members lie ahead of a word
    size_t size_ = 0;
};
