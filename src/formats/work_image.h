#pragma once
// The loaded machine-code image: its bytes in address order and its addresses.
#include <cstddef>
#include <cstdint>
#include <vector>

// The largest image: addresses 0x0000 to 0xFFFF.
constexpr uint32_t kMaxImageSize = 65536;

struct WorkImage {
    std::vector<uint8_t> bytes;  // byte k is the byte at start_address + k
    uint16_t start_address = 0;
    uint16_t end_address = 0;
    uint16_t execute_address = 0;  // 0 for none
    uint16_t read_limit = 0;       // how far the decoder may fetch; 0 stands for 65536 (no limit)

    // The number of bytes, 0 to 65536.
    uint32_t size() const { return static_cast<uint32_t>(bytes.size()); }
};

// Appends one byte as a reader does.
void append_image_byte(WorkImage& image, uint8_t value);

// Copies up to count bytes from offset into out; a read that reaches past
// the image's end delivers fewer bytes. Returns the number delivered.
size_t read_image_bytes(const WorkImage& image, uint32_t offset, uint8_t* out, size_t count);
