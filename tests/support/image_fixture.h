#pragma once
// A work image that holds bytes from start on, as a reader would leave it.
#include <cstdint>
#include <vector>

#include "formats/work_image.h"

inline WorkImage image_of(uint16_t start, const std::vector<uint8_t>& bytes)
{
    WorkImage image;
    image.start_address = start;
    for (uint8_t b : bytes) {
        append_image_byte(image, b);
    }
    image.end_address = static_cast<uint16_t>(start + bytes.size() - 1);
    image.read_limit = static_cast<uint16_t>(bytes.size());
    return image;
}
