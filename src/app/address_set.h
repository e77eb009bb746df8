#pragma once
// A set of 16-bit addresses, one bit each (8 KB), which can tell how many
// of its members lie below an address once it is sealed: that count places
// a record per member in a dense array.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

class AddressSet {
public:
    AddressSet() : words_(kWords, 0) {}

    bool contains(uint16_t address) const
    {
        return ((words_[address >> 6] >> (address & 63)) & 1) != 0;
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
            count += static_cast<size_t>(std::popcount(words_[w]));
        }
        size_ = count;
    }
    // After seal(): the number of members below address.
    size_t rank(uint16_t address) const
    {
        const uint64_t below = (uint64_t{1} << (address & 63)) - 1;
        return ahead_[address >> 6] +
               static_cast<size_t>(std::popcount(words_[address >> 6] & below));
    }
    // After seal(): the number of members.
    size_t size() const { return size_; }

private:
    static constexpr size_t kWords = 65536 / 64;
    std::vector<uint64_t> words_;
    std::vector<uint16_t> ahead_;  // at most 1023 * 64 members lie ahead of a word
    size_t size_ = 0;
};
