/*
 * Runs the raw binary and C source writers on small images through run_writer and compares the
 * file text and the console message exactly.
 */
#include "formats/plain_writers.h"

#include <gtest/gtest.h>

#include "form_harness.h"

namespace {

TEST(BinaryWriter, CopiesExactlyTheImageBytes)
{
    // The full 64 KB; since 7 is odd, i * 7 takes every byte value, CR, LF and 0x1A included.
    std::vector<uint8_t> bytes(65536);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    const auto out = run_writer(write_binary, bytes, 0);
    EXPECT_EQ(out.file, std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(out.messages, "Bin File Created.\n");
}

TEST(CSourceWriter, StoresFourBytesToALine)
{
    struct Case {
        std::vector<uint8_t> bytes;
        std::string body;
    };
    // Four bytes fill a line, so the four-byte case ends with an extra empty line.
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, "*p++=0x01;*p++=0x02;*p++=0x03;*p++=0x04;\r\n*p++=0x05;\r\n"},
        {{0xAB, 0, 0xFF, 0x10}, "*p++=0xAB;*p++=0x00;*p++=0xFF;*p++=0x10;\r\n\r\n"},
        {{0x7E}, "*p++=0x7E;\r\n"},
    };
    for (const Case& c : cases) {
        const auto out = run_writer(write_c_source, c.bytes, 0x1000);
        EXPECT_EQ(out.file, "main()\r\n{\r\nchar* p;\r\np=(char*)0x1000;\r\n" + c.body + "}\r\n\x1A");
        EXPECT_EQ(out.messages, "C Language format File Created.\n");
    }
}

}  // namespace
