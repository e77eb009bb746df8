#pragma once
// The bytes of the work image as the writers take them.
#include <algorithm>
#include <cstdint>
#include <span>

#include "formats/work_image.h"

// The image's size bytes in order (fewer when fewer are held, as
// read_image_bytes delivers them).
inline std::span<const uint8_t> image_contents(const WorkImage& image)
{
    return {image.bytes.data(), std::min<size_t>(image.size(), image.bytes.size())};
}
