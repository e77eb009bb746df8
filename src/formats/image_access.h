#pragma once
// Small helpers the text readers and writers share on the work image.
#include <algorithm>
#include <cstdint>
#include <span>

#include "formats/work_image.h"

// Empties the image bytes before a reader fills them.
inline void clear_image_bytes(WorkImage& image)
{
    image.bytes.clear();
    image.size = 0;
}

// The image's size bytes in order (fewer when fewer are held, as
// read_image_bytes delivers them).
inline std::span<const uint8_t> image_contents(const WorkImage& image)
{
    return {image.bytes.data(), std::min<size_t>(image.size, image.bytes.size())};
}
