#pragma once
// Small helpers the text readers and writers share on the work image.
#include <cstdint>
#include <vector>

#include "formats/work_image.h"

// Empties the image bytes before a reader fills them.
inline void clear_image_bytes(WorkImage& image)
{
    image.bytes.clear();
    image.size = 0;
}

// The image's size bytes in order, read as the writers read the work file.
inline std::vector<uint8_t> image_contents(const WorkImage& image)
{
    std::vector<uint8_t> bytes(image.size);
    bytes.resize(read_image_bytes(image, 0, bytes.data(), bytes.size()));
    return bytes;
}
