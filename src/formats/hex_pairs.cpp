/*
 * Turns hexadecimal text into image bytes two characters at a time; bytes taken before a refused
 * pair stay in the image and in the sum.
 */
#include "formats/hex_pairs.h"

#include "formats/text_lines.h"

PairStop append_hex_pairs(std::string_view text, WorkImage& image, uint16_t& sum)
{
    const uint32_t room = kMaxImageSize - image.start_address;
    for (size_t i = 0; i < text.size(); i += 2) {
        uint16_t value = 0;
        // Digits are checked before room, so a bad pair in a full image is reported as BadPair.
        if (!scan_hex(text.substr(i), 2, value)) {
            return PairStop::BadPair;
        }
        if (image.size() >= room) {
            return PairStop::NoRoom;
        }
        append_image_byte(image, static_cast<uint8_t>(value));
        sum = static_cast<uint16_t>(sum + value);
    }
    return PairStop::End;
}
