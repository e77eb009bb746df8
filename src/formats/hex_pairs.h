#pragma once
// The hexadecimal byte pairs that the PBF, BASIC DATA, PJ HEX and text dump
// readers take into the image; each reader words its own messages.
#include <cstdint>
#include <string_view>

#include "formats/work_image.h"

enum class PairStop {
    End,     // every pair was taken
    BadPair, // a pair whose first character is no hexadecimal digit
    NoRoom,  // a byte that would lie above address 0xFFFF
};

// Appends the pairs of text to image in order (a lone last digit is a byte
// of its own, as is a pair cut short by a non-digit) and adds each byte to
// sum. Stops at the first pair that is refused, which is not taken.
PairStop append_hex_pairs(std::string_view text, WorkImage& image, uint16_t& sum);
