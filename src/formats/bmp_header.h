#pragma once
// The fixed headers of the one-bit BMP pictures this tool writes, and the
// band layout in which image bytes hold monochrome pictures: the picture is
// cut into bands of eight lines, each byte is one pixel column of one band
// with its bit 7 on the band's top line. A set bit is a dark pixel.
#include <cstddef>
#include <cstdint>

constexpr size_t kBmpHeaderSize = 62;
// Pixel rows of the largest written picture: 64 rows of 24 bytes.
constexpr size_t kPixelBufferSize = 1536;

// File header, information header and a black/white palette, for a picture
// 192 pixels wide: [0] 32 lines high, [1] 64 lines high.
extern const uint8_t bmp_header_template[2][kBmpHeaderSize];

// Palette entry 1 for "/mono": a grey-green background instead of white.
constexpr size_t kPaletteEntry1Offset = 58;
extern const uint8_t kMonoPaletteEntry[4];

// Little-endian field access on a header.
uint32_t bmp_field32(const uint8_t* header, size_t offset);
uint16_t bmp_field16(const uint8_t* header, size_t offset);
void set_bmp_field32(uint8_t* header, size_t offset, uint32_t value);

// Bytes per pixel row of a one-bit picture: width rounded up to 32 bits.
uint32_t bmp_row_bytes(uint32_t width);

// Draws count band-layout bytes, columns wide, into one-bit pixel rows stored
// bottom-up (rows high, row_bytes each): every set bit clears its pixel, so
// pixels should start as background (0xFF). Bytes whose band lies below the
// picture are left out; nothing is drawn outside pixels[0 .. pixels_size).
void draw_bands(const uint8_t* data, size_t count, uint32_t columns, uint32_t rows,
                uint32_t row_bytes, uint8_t* pixels, size_t pixels_size);

// The other way: a one-bit picture (width × height, rows of row_bytes,
// stored bottom-up unless top_down) into band layout. A pixel is dark when
// its bit equals dark_bit. Bytes beyond pixels_size read as 0xFF. out holds
// width × ceil(height / 8) bytes, cleared by the caller.
void read_bands(const uint8_t* pixels, size_t pixels_size, uint32_t width, uint32_t height,
                uint64_t row_bytes, bool top_down, int dark_bit, uint8_t* out);
