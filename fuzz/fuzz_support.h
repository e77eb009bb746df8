#pragma once
// Shared pieces of the fuzz targets: splitting a fuzz input into run
// settings and file content, and the checks that turn a wrong result into a
// crash the fuzzer reports.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "formats/format_tables.h"
#include "formats/input_source.h"

// Aborts with a message when a promised property does not hold.
#define FUZZ_CHECK(condition)                                                        \
    do {                                                                             \
        if (!(condition)) {                                                          \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition,     \
                         __FILE__, __LINE__);                                        \
            std::abort();                                                            \
        }                                                                            \
    } while (0)

// A reader input starts with five bytes of settings: a count of "/adr"
// values (first byte modulo 3) and two little-endian addresses; the rest is
// the file. Shorter inputs are files without "/adr".
struct ReaderInput {
    std::vector<uint16_t> load_addresses;
    const uint8_t* file = nullptr;
    size_t file_size = 0;
};

inline ReaderInput split_reader_input(const uint8_t* data, size_t size)
{
    ReaderInput input;
    if (size < 5) {
        input.file = data;
        input.file_size = size;
        return input;
    }
    const unsigned count = data[0] % 3;
    for (unsigned i = 0; i < count; ++i) {
        input.load_addresses.push_back(static_cast<uint16_t>(data[1 + 2 * i] | data[2 + 2 * i] << 8));
    }
    input.file = data + 5;
    input.file_size = size - 5;
    return input;
}

// What a reader sets the decoder's read limit to.
enum class LengthRule {
    Size,     // the number of bytes read
    Room,     // 65536 - start address
    NoLimit,  // 0
    Header,   // header end - header start + 1
};

// Runs one image reader over a fuzz input and checks what it promises. No
// reader places a byte above 0xFFFF; all but the PBF reader (whose header
// gives the end address) end the image at its last byte.
inline int fuzz_reader(ImageReader reader, LengthRule length_rule, const uint8_t* data, size_t size)
{
    const ReaderInput input = split_reader_input(data, size);
    InputSource source = memory_source(input.file, input.file_size);
    const ReadOutcome outcome = reader(source, ReaderOptions{input.load_addresses, "fuzz.in"});
    if (!outcome.loaded) {
        FUZZ_CHECK(!console_text(outcome.report).empty());  // every failure is reported
        return 0;
    }
    const WorkImage& image = outcome.image;
    FUZZ_CHECK(image.size() == image.bytes.size());
    FUZZ_CHECK(image.size() <= kMaxImageSize);
    if (image.size() == 0) {
        return 0;  // the run reports the empty image
    }
    FUZZ_CHECK(image.start_address + image.size() - 1 <= 0xFFFF);
    const uint16_t last = static_cast<uint16_t>(image.start_address + image.size() - 1);
    switch (length_rule) {
    case LengthRule::Size:
        FUZZ_CHECK(image.end_address == last);
        FUZZ_CHECK(image.read_limit == static_cast<uint16_t>(image.size()));
        break;
    case LengthRule::Room:
        FUZZ_CHECK(image.end_address == last);
        FUZZ_CHECK(image.read_limit == static_cast<uint16_t>(0x10000 - image.start_address));
        break;
    case LengthRule::NoLimit:
        FUZZ_CHECK(image.end_address == last);
        FUZZ_CHECK(image.read_limit == 0);
        break;
    case LengthRule::Header:
        FUZZ_CHECK(image.end_address >= image.start_address);
        FUZZ_CHECK(image.read_limit == static_cast<uint16_t>(image.end_address - image.start_address + 1));
        break;
    }
    return 0;
}
