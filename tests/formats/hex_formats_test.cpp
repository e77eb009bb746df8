/*
 * Checks the PJ HEX and Intel HEX writers against exact file text, and the PJ HEX reader against
 * the image or the messages it reports. The harness turns bytes and a start address into an image
 * for the writers, and text into a memory source for the reader. One test feeds the writer's
 * output back to the reader, so a change to the PJ HEX layout has to be made on both sides.
 */
#include "formats/hex_formats.h"

#include <gtest/gtest.h>

#include "form_harness.h"

namespace {

TEST(PjHexWriter, WritesAddressedLinesWithChecksums)
{
    // Eight bytes fill a line. The checksum is the plain sum of the data bytes: 1 to 8 give 36,
    // &H24, and 9 + 10 give &H13.
    const auto out = run_writer(write_pj_hex, byte_run(10), 0x1000);
    EXPECT_EQ(out.file, with_crlf("1000 0102030405060708:24\n1008 090A:13\n") + "\x1A");
    EXPECT_EQ(out.messages, "PJ HEX format File Created.\n");

    // The sum keeps its low byte only: 8 * &HFF is &H7F8, written as F8. The last byte lies at
    // &HFFFF, the top of the address space.
    const auto eight = run_writer(write_pj_hex, std::vector<uint8_t>(8, 0xFF), 0xFFF8);
    EXPECT_EQ(eight.file, with_crlf("FFF8 FFFFFFFFFFFFFFFF:F8\n") + "\x1A");
}

TEST(IntelHexWriter, WritesDataRecordsAndEndRecord)
{
    // An Intel checksum brings the whole record to zero modulo 256: 03 + 10 + 00 + 00 + 01 + 02 +
    // 03 is &H19, so E7 follows.
    const auto out = run_writer(write_intel_hex, {1, 2, 3}, 0x1000);
    EXPECT_EQ(out.file, with_crlf(":03100000010203E7\n:00000001FF\n") + "\x1A");
    EXPECT_EQ(out.messages, "INTEL HEX format File Created.\n");

    const auto longer = run_writer(write_intel_hex, byte_run(17, 0), 0x0100);
    EXPECT_EQ(longer.file, with_crlf(":10010000000102030405060708090A0B0C0D0E0F77\n"
                                     ":0101100010DE\n"
                                     ":00000001FF\n") +
                               "\x1A");
}

TEST(PjHexReader, ReadsBackWhatTheWriterWrote)
{
    std::vector<uint8_t> bytes(77);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(0xF0 - i * 3);
    }
    const auto written = run_writer(write_pj_hex, bytes, 0xC000);
    // Only the first value ends up in the image, as the execute address; the start stays at the
    // &HC000 of the lines.
    const auto read = run_reader(read_pj_hex, written.file, {0xC004, 0xC008});
    ASSERT_TRUE(read.loaded) << read.messages;
    EXPECT_EQ(read.messages, "<warning> prog.in: /adr values after the first are ignored: the "
                             "first is the execute address, and the lines give the rest\n");
    EXPECT_EQ(read.image.bytes, bytes);
    EXPECT_EQ(read.image.start_address, 0xC000);
    EXPECT_EQ(read.image.end_address, 0xC04C);
    EXPECT_EQ(read.image.execute_address, 0xC004);
    EXPECT_EQ(read.image.read_limit, 0);
}

TEST(PjHexReader, AcceptsEveryFieldLayout)
{
    // The first four digits are the address whatever follows them, and the closing 03 is not
    // stored as data.
    const char* same_line[] = {"1000:0102:03", "1000,0102,03", "10000102 03", "1000\t01 02 : 03\r\n"};
    for (const char* input : same_line) {
        const auto read = run_reader(read_pj_hex, input);
        ASSERT_TRUE(read.loaded) << input << read.messages;
        EXPECT_EQ(read.image.bytes, (std::vector<uint8_t>{1, 2})) << input;
        EXPECT_EQ(read.image.start_address, 0x1000);
        EXPECT_EQ(read.image.end_address, 0x1001);
    }
}

TEST(PjHexReader, LinesChainByTheirByteCounts)
{
    // An address-only line, lower-case digits, an odd digit count and a
    // second line after ';' all follow on without gaps.
    const auto read = run_reader(read_pj_hex, "100000\n1000 0a0b:15\n1002 123:15;1004 FF:FF\n");
    ASSERT_TRUE(read.loaded) << read.messages;
    EXPECT_EQ(read.image.bytes, (std::vector<uint8_t>{0x0A, 0x0B, 0x12, 0x03, 0xFF}));
    EXPECT_EQ(read.image.start_address, 0x1000);
    EXPECT_EQ(read.image.end_address, 0x1004);
}

TEST(PjHexReader, RefusesBadInputWithItsMessages)
{
    struct Case {
        const char* input;
        const char* messages;
    };
    // The "Line N:" prefix shows in the cases refused after their first line. Eight bytes from
    // &HFFF8 make &H10000 the next address, so a line at 0000 does not wrap round.
    const Case cases[] = {
        {":03100000010203E7\r\n:00000001FF\r\n", ":03100000010203E7\nIlligal Address\n"},
        {"1000 0102030405060708:24\n1009 00:00\n",
         "100900:00\nLine 2:Illigal Address 1008 1009\n"},
        {"1000 0102:G3\n", "10000102:G3\nIlligal data\n"},
        {"1000 01G2:03\n", "100001G2:03\nIlligal data\n"},
        {"1\n", "1\nIlligal data\n"},
        {"1000 00:00\r\n1001 00:00\r\n1002 0102:04\r\n", "10020102:04\nLine 3:Sum Error. 4 3 4\n"},
        {"FFFE 010203:06\n", "FFFE010203:06\nBuffer over flow.\n"},
        {"FFF8 0102030405060708:24\n0000 01:01\n",
         "000001:01\nLine 2:Illigal Address 10000 0\n"},
    };
    for (const Case& c : cases) {
        const auto read = run_reader(read_pj_hex, c.input);
        EXPECT_FALSE(read.loaded) << c.input;
        EXPECT_EQ(read.messages, c.messages) << c.input;
    }
}

TEST(PjHexReader, EmptyInputGivesEmptyImage)
{
    const auto read = run_reader(read_pj_hex, "\r\n\r\n");
    EXPECT_TRUE(read.loaded);
    EXPECT_EQ(read.image.size(), 0u);
}

}  // namespace
