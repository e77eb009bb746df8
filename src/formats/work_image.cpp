/*
 * Appends to the image's byte vector and copies out of it, with reads cut to the bytes held.
 */
#include "formats/work_image.h"

#include <algorithm>
#include <cstring>

void append_image_byte(WorkImage& image, uint8_t value)
{
    image.bytes.push_back(value);
}

size_t read_image_bytes(const WorkImage& image, uint32_t offset, uint8_t* out, size_t count)
{
    const size_t held = image.bytes.size();
    if (offset >= held) {
        return 0;
    }
    // offset is below held here, so the subtraction cannot wrap: with 10 held, offset 8 and count
    // 4 deliver 2.
    const size_t delivered = std::min(count, held - offset);
    std::memcpy(out, image.bytes.data() + offset, delivered);
    return delivered;
}
