/*
 * Checks how a raw file becomes an image: its bytes are taken from the start address upward and
 * cut off at 0xFFFF. The read helper wraps a string as a source and passes the addresses the way
 * the command line would, and each test then compares the image fields and the report text.
 */
#include "formats/raw_binary.h"

#include <gtest/gtest.h>

#include "support/report_text.h"

namespace {

// The i / 256 term shifts each block of 256 by one, so a block read twice or out of place shows:
// byte 0 is 0, byte 256 is 1.
std::string pattern_bytes(size_t count)
{
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    }
    return bytes;
}

ReadOutcome read(const std::string& file, std::vector<uint16_t> addresses)
{
    InputSource source = memory_source(file);
    return read_binary(source, ReaderOptions{std::move(addresses), "prog.bin"});
}

TEST(ReadBinary, StopsAtTheTopOfTheAddressSpace)
{
    struct Case {
        size_t file_size;
        uint16_t start;
        uint32_t size;
        uint16_t end;
        uint16_t length;
    };
    // The room is 0x10000 - start, so 0xF000 leaves 4096 bytes of the 8192, and the last address
    // is start + size - 1.
    const Case cases[] = {
        {8192, 0xF000, 4096, 0xFFFF, 4096},
        {1, 0, 1, 0, 1},
        {65536 + 10, 0, 65536, 0xFFFF, 0},  // the full image: length 65536 held as 0
        {65536, 0, 65536, 0xFFFF, 0},
        {3, 0xFFFF, 1, 0xFFFF, 1},
    };
    for (const auto& c : cases) {
        const std::string file = pattern_bytes(c.file_size);
        const ReadOutcome read_back = read(file, {c.start});
        ASSERT_TRUE(read_back.loaded);
        const WorkImage& image = read_back.image;
        EXPECT_EQ(image.start_address, c.start);
        EXPECT_EQ(image.size(), c.size) << c.file_size;
        EXPECT_EQ(image.end_address, c.end) << c.file_size;
        EXPECT_EQ(image.read_limit, c.length) << c.file_size;
        EXPECT_EQ(image.execute_address, 0);
        EXPECT_EQ(std::string(image.bytes.begin(), image.bytes.end()), file.substr(0, c.size));
        // The bytes left out are named on standard error.
        const std::string warning =
            c.file_size > c.size
                ? "<warning> prog.bin: only the first " + std::to_string(c.size) + " of its " +
                      std::to_string(c.file_size) + " bytes are read; the other " +
                      std::to_string(c.file_size - c.size) + " would lie above &HFFFF\n"
                : "";
        EXPECT_EQ(report_text(read_back.report), warning);
    }
}

TEST(ReadBinary, TakesTheExecuteAddressAndNeedsAStart)
{
    const std::string file(16, 'x');
    // The second address is the execute address; the third must not disturb it.
    const ReadOutcome run = read(file, {0x1000, 0x1004, 0x2000});
    ASSERT_TRUE(run.loaded);
    EXPECT_EQ(run.image.execute_address, 0x1004);

    const ReadOutcome none = read(file, {});
    EXPECT_FALSE(none.loaded);
    EXPECT_EQ(report_text(none.report), "Address not defined.\n");
}

}  // namespace
