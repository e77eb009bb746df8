/*
 * Feeds hex text to the text dump reader through run_reader and checks the bytes, addresses and
 * messages that come back. The reader drops blanks, pairs the digits that are left and lays the
 * bytes from the first address upward; the second address is the execute address. The tests go
 * from ordinary lines to lines cut by the buffer and then to refused input.
 */
#include "formats/text_dump.h"

#include <gtest/gtest.h>

#include "form_harness.h"

namespace {

TEST(TextDumpReader, JoinsPairsOfAllLines)
{
    struct Case {
        const char* input;
        std::vector<uint8_t> bytes;
    };
    // Blanks go before pairing, so "1 2 3" is 123 and gives 0x12 and a lone 3. A ';' or a quote
    // only ends a line: the text after it is still data, so "add" gives 0xAD, 0x0D. A digit left
    // over at a line end makes a byte of its own.
    const Case cases[] = {
        {"01 02 03", {1, 2, 3}},
        {"010203\n", {1, 2, 3}},
        {"01\t0203\r\n", {1, 2, 3}},
        {"1 2 3\n", {0x12, 0x03}},
        {"012\n0A0b\n", {0x01, 0x02, 0x0A, 0x0B}},
        {"\r\n   \r\n01\r\n\t\n02", {1, 2}},
        {"01; add\n", {0x01, 0xAD, 0x0D}},
        {"01'02\n03\x1A" "04\n", {1, 2, 3}},
    };
    for (const Case& c : cases) {
        const auto read = run_reader(read_text_dump, c.input, {0x2000, 0x2001});
        ASSERT_TRUE(read.loaded) << c.input << read.messages;
        EXPECT_EQ(read.image.bytes, c.bytes) << c.input;
        EXPECT_EQ(read.image.start_address, 0x2000);
        EXPECT_EQ(read.image.end_address, 0x2000 + c.bytes.size() - 1);
        EXPECT_EQ(read.image.execute_address, 0x2001);
        // The room above the start address: 0x10000 - 0x2000.
        EXPECT_EQ(read.image.read_limit, 0xE000);
    }
}

TEST(TextDumpReader, StartAddressZeroGivesFullRoom)
{
    std::string input;
    for (int i = 0; i < 100; ++i) {
        input += "5A\n";
    }
    const auto read = run_reader(read_text_dump, input, {0});
    ASSERT_TRUE(read.loaded);
    EXPECT_EQ(read.image.size(), 100u);
    EXPECT_EQ(read.image.start_address, 0);
    EXPECT_EQ(read.image.end_address, 99);
    EXPECT_EQ(read.image.execute_address, 0);
    // The room is 0x10000 here, which wraps to 0 in 16 bits, so 0 stands for the full space and
    // not for none.
    EXPECT_EQ(read.image.read_limit, 0);
}

// The line buffer holds 256 bytes, blanks included; a longer line comes in
// pieces, and every piece is read, a pair straddling two pieces included.
TEST(TextDumpReader, LinesLongerThanTheBufferAreReadWhole)
{
    // With six digits after them these blanks fill the 256-byte buffer exactly, so the cut falls
    // right behind "010203".
    const std::string blanks250(250, ' ');
    std::string pairs128;
    for (int i = 0; i < 128; ++i) {
        pairs128 += "AB";
    }
    struct Case {
        const char* what;
        std::string input;
        size_t ab_count;            // the input begins with this many pairs AB
        std::vector<uint8_t> tail;  // the bytes after them
    };
    // 128 pairs are 256 characters, one full piece. A single digit after the cut is a byte of its
    // own (0x0C), while an empty rest adds no byte. In the last case 256 pairs fill two pieces and
    // "AB1" is the third, giving pair 257 and 0x01.
    const Case cases[] = {
        {"blanks then pairs", blanks250 + "010203" + "04\n05\n", 0, {1, 2, 3, 4, 5}},
        {"pair across the cut", blanks250 + "0102030" + "4\n05", 0, {1, 2, 3, 4, 5}},
        {"lone digit after the cut", pairs128 + "C\n77", 128, {0x0C, 0x77}},
        {"cut at the very end", pairs128, 128, {}},
        {"cut, then a line end", pairs128 + "\r\n77", 128, {0x77}},
        {"three pieces", pairs128 + pairs128 + "AB1\n", 257, {0x01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = run_reader(read_text_dump, c.input, {0x100});
        ASSERT_TRUE(read.loaded) << read.messages;
        std::vector<uint8_t> expected(c.ab_count, 0xAB);
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(read.image.bytes, expected);
        EXPECT_EQ(read.image.end_address, 0x100 + expected.size() - 1);
    }
}

// A fault in a later piece shows that piece, with a digit carried into it.
TEST(TextDumpReader, FaultInALaterPieceShowsThatPiece)
{
    // 249 blanks and seven digits make 256, so the last 0 has no partner and is carried into the
    // next piece, which then reads "04G5".
    const std::string first = std::string(249, ' ') + "0102030";
    const auto bad = run_reader(read_text_dump, first + "4G5\n", {0x100});
    EXPECT_FALSE(bad.loaded);
    EXPECT_EQ(bad.messages, "04G5Illigal data\n");

    // Only 0xFFFE and 0xFFFF are free, so the third byte, 03, overflows while the first piece is
    // still being read and that piece is shown.
    const auto full = run_reader(read_text_dump, first + "405\n", {0xFFFE});
    EXPECT_FALSE(full.loaded);
    EXPECT_EQ(full.messages, "0102030\nBuffer over flow.\n");
}

TEST(TextDumpReader, RefusesBadInputWithItsMessages)
{
    struct Case {
        const char* input;
        std::vector<uint16_t> addresses;
        const char* messages;
    };
    // A message shows the line piece at fault, not the whole line: after the split at ';' only
    // "note" is shown.
    const Case cases[] = {
        {"0102\n", {}, "Address not defined.\n"},
        {"01,02\n", {0x100}, "01,02Illigal data\n"},
        {"01 ; note\n", {0x100}, "noteIlligal data\n"},
        {"01 02\n03\n", {0xFFFE}, "03\nBuffer over flow.\n"},
    };
    for (const Case& c : cases) {
        const auto read = run_reader(read_text_dump, c.input, c.addresses);
        EXPECT_FALSE(read.loaded) << c.input;
        EXPECT_EQ(read.messages, c.messages) << c.input;
    }
}

}  // namespace
