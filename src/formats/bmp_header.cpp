/*
 * Converts between band-layout bytes, where a byte is eight pixels downwards, and one-bit rows,
 * where a byte is eight pixels across. draw_bands and read_bands are the two directions, and both
 * turn the picture over when rows are stored bottom-up. They share no state: the caller supplies
 * the buffers and prepares them, background pixels for drawing and zeroed bytes for reading,
 * because the loops only clear bits in the one and only set bits in the other. The field helpers
 * work byte by byte, so they need neither alignment nor a particular host byte order.
 */
#include "formats/bmp_header.h"

// clang-format off
const uint8_t bmp_header_template[2][kBmpHeaderSize] = {
    {
        0x42, 0x4D, 0x3E, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // "BM", file size 830, reserved
        0x3E, 0x00, 0x00, 0x00,                                      // pixel data at 62
        0x28, 0x00, 0x00, 0x00,                                      // information header of 40 bytes
        0xC0, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00,              // 192 × 32
        0x01, 0x00, 0x01, 0x00,                                      // one plane, one bit per pixel
        0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00,              // uncompressed, 768 pixel bytes
        0xC4, 0x0E, 0x00, 0x00, 0xC4, 0x0E, 0x00, 0x00,              // 3780 pixels per metre
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,              // all colours used
        0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00,              // black, white
    },
    {
        0x42, 0x4D, 0x3E, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // "BM", file size 1598, reserved
        0x3E, 0x00, 0x00, 0x00,
        0x28, 0x00, 0x00, 0x00,
        0xC0, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00,              // 192 × 64
        0x01, 0x00, 0x01, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00,              // uncompressed, 1536 pixel bytes
        0xC4, 0x0E, 0x00, 0x00, 0xC4, 0x0E, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00,
    },
};
// clang-format on

const uint8_t kMonoPaletteEntry[4] = {0x8F, 0xBF, 0xBF, 0x00};

uint32_t bmp_field32(const uint8_t* header, size_t offset)
{
    // Each byte is widened before its shift; a byte promoted to int and shifted by 24 could run
    // into the sign bit.
    return static_cast<uint32_t>(header[offset]) | static_cast<uint32_t>(header[offset + 1]) << 8 |
           static_cast<uint32_t>(header[offset + 2]) << 16 |
           static_cast<uint32_t>(header[offset + 3]) << 24;
}

uint16_t bmp_field16(const uint8_t* header, size_t offset)
{
    return static_cast<uint16_t>(header[offset] | header[offset + 1] << 8);
}

void set_bmp_field32(uint8_t* header, size_t offset, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i) {
        header[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

uint32_t bmp_row_bytes(uint32_t width)
{
    // Added in 64 bits so that a width near the 32-bit maximum does not wrap. Width 192 gives 223
    // / 32 = 6 words, 24 bytes; 193 gives 7 words, 28 bytes.
    return static_cast<uint32_t>((static_cast<uint64_t>(width) + 31) / 32 * 4);
}

void draw_bands(const uint8_t* data, size_t count, uint32_t columns, uint32_t rows,
                uint32_t row_bytes, uint8_t* pixels, size_t pixels_size)
{
    if (columns == 0) {
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        const uint64_t x = i % columns;
        const uint64_t band = i / columns;
        for (uint32_t j = 0; j < 8; ++j) {
            if ((data[i] & (0x80 >> j)) == 0) {
                continue;
            }
            const uint64_t line = band * 8 + j;  // from the top of the picture
            // Must come before the index is computed: rows - 1 - line is unsigned and would wrap
            // for a line below the picture.
            if (line >= rows) {
                continue;
            }
            const uint64_t index = (rows - 1 - line) * row_bytes + x / 8;
            if (index < pixels_size) {
                pixels[index] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
            }
        }
    }
}

void read_bands(const uint8_t* pixels, size_t pixels_size, uint32_t width, uint32_t height,
                uint64_t row_bytes, bool top_down, int dark_bit, uint8_t* out)
{
    for (uint32_t y = 0; y < height; ++y) {
        const uint64_t stored_row = top_down ? y : height - 1 - y;
        uint8_t* band = out + static_cast<uint64_t>(y / 8) * width;
        const uint8_t line_mask = static_cast<uint8_t>(0x80 >> (y % 8));
        for (uint32_t x = 0; x < width; ++x) {
            const uint64_t index = stored_row * row_bytes + x / 8;
            // A pixel missing from a short buffer reads as 1, so it stays light when dark_bit is 0
            // and turns dark when it is 1.
            const uint8_t byte = index < pixels_size ? pixels[index] : 0xFF;
            const int bit = (byte & (0x80 >> (x % 8))) != 0 ? 1 : 0;
            if (bit == dark_bit) {
                band[x] |= line_mask;
            }
        }
    }
}
