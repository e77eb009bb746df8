/*
 * Checks the line readers and small text helpers on which the text forms rest. read_all calls a
 * reader until it returns status 2, the end of the source, and keeps status, text and line counter
 * of each call; the tests then compare those records one by one.
 */
#include "formats/text_lines.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct LineResult {
    uint16_t status;
    std::string text;
    uint64_t line_number;
};

template <typename Reader>
std::vector<LineResult> read_all(const std::string& input, Reader reader)
{
    InputSource source = memory_source(input);
    std::vector<LineResult> lines;
    // The bound keeps a reader that never returns 2 from hanging the test.
    for (int guard = 0; guard < 100; ++guard) {
        std::string line;
        const uint16_t status = reader(source, line);
        // The counter is taken after the call, so it is the number belonging to the line just
        // returned.
        lines.push_back({status, line, source.line_counter});
        if (status == 2) {
            break;
        }
    }
    return lines;
}

TEST(TextLines, TextLineDropsCrAndEndsAtLfOrCtrlZ)
{
    // The literal is split after \x1A because the E would otherwise be read as part of the hex
    // escape.
    const auto lines = read_all("A B\r\nC;D\x1A" "E\n", read_text_line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].status, 0);
    EXPECT_EQ(lines[0].text, "A B");
    EXPECT_EQ(lines[1].status, 2);
    EXPECT_EQ(lines[1].text, "C;D");
}

TEST(TextLines, TextLineOf256BytesWithoutLfGives5AndLeavesTheRest)
{
    const std::string input = std::string(256, 'x') + "yz\n";
    const auto lines = read_all(input, read_text_line);
    // The third record is the end of the source, met after "yz".
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].status, 5);
    EXPECT_EQ(lines[0].text.size(), 256u);
    EXPECT_EQ(lines[1].status, 0);
    EXPECT_EQ(lines[1].text, "yz");
}

TEST(TextLines, PackedLineSplitsAtSemicolonAndQuoteAndNumbersPhysicalLines)
{
    // ';' and the quote split a line without raising its number. CR ends a line, so the LF behind
    // it comes back as an empty one, yet CR LF counts as a single physical line.
    const auto lines = read_all("01 02\t03;ad\r\n'x\rzz", read_packed_line);
    // "010203", "ad", "" (the LF after CR), "", "x", "zz"
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].text, "010203");
    EXPECT_EQ(lines[0].line_number, 1);
    EXPECT_EQ(lines[1].text, "ad");
    EXPECT_EQ(lines[1].line_number, 1);
    EXPECT_EQ(lines[2].text, "");
    EXPECT_EQ(lines[3].text, "");
    EXPECT_EQ(lines[3].line_number, 2);
    EXPECT_EQ(lines[4].text, "x");
    EXPECT_EQ(lines[4].line_number, 2);
    EXPECT_EQ(lines[5].text, "zz");
    EXPECT_EQ(lines[5].line_number, 3);
    EXPECT_EQ(lines[5].status, 2);
}

TEST(TextLines, ScanHexReadsUpToCountDigits)
{
    uint16_t value = 0;
    EXPECT_TRUE(scan_hex("A7", 2, value));
    EXPECT_EQ(value, 0xA7);
    EXPECT_TRUE(scan_hex("7G", 2, value));
    // Scanning stops at the first character that is no hex digit and keeps what it has.
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(scan_hex("C", 2, value));
    EXPECT_EQ(value, 0x0C);
    EXPECT_TRUE(scan_hex("1a2B3", 4, value));
    EXPECT_EQ(value, 0x1A2B);
    // A marker value, to show that a failed scan leaves the output untouched.
    value = 99;
    EXPECT_FALSE(scan_hex("G7", 2, value));
    EXPECT_EQ(value, 99);
    EXPECT_FALSE(scan_hex("", 2, value));
}

TEST(TextLines, UpperCopyLeavesHighBytes)
{
    std::string out;
    EXPECT_EQ(to_upper_copy(out, "equ\xE1z"), 5u);
    EXPECT_EQ(out, "EQU\xE1Z");
}

}  // namespace
