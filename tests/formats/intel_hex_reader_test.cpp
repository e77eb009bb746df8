/*
 * Checks the Intel HEX reader, which gathers records into one run of bytes from the lowest address
 * up. Each text is wrapped as a memory source and read in one call, and the result carries either
 * the bytes, gaps and start record or a message with its line number. The tests cover record
 * order, filled gaps, extended addresses and refusals. The last one checks how the form is
 * recognised before reading.
 */
#include "formats/intel_hex_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

IntelHexResult read_text(const std::string& text)
{
    InputSource source = memory_source(text);
    return read_intel_hex_records(source);
}

TEST(IntelHexReader, RecordsInAnyOrderFromTheLowestAddress)
{
    // Blanks around a record and empty lines are passed over, and reading ends at the end record,
    // so the text after it cannot cause a refusal.
    const IntelHexResult r = read_text(
        ":021002000304E5\r\n"
        "  :03100000010203E7  \r\n"
        "\r\n"
        ":00000001FF\r\n"
        "garbage after the end is not read\r\n");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.start_address, 0x1000);
    EXPECT_EQ(r.bytes, (std::vector<uint8_t>{1, 2, 3, 4}));  // 0x1002 written twice, alike
    EXPECT_FALSE(r.has_start_record);
    EXPECT_TRUE(r.gaps.empty());
}

TEST(IntelHexReader, GapsAreFilledAndReported)
{
    const IntelHexResult r = read_text(":01100000AA45\n:01100400BB30\n:01100700CC1C\n:00000001FF\n");
    ASSERT_TRUE(r.ok) << r.message;
    // The records cover 1000, 1004 and 1007, so the image has eight bytes, with 0xFF wherever no
    // record wrote. Gap bounds are inclusive.
    EXPECT_EQ(r.bytes, (std::vector<uint8_t>{0xAA, 0xFF, 0xFF, 0xFF, 0xBB, 0xFF, 0xFF, 0xCC}));
    ASSERT_EQ(r.gaps.size(), 2u);
    EXPECT_EQ(r.gaps[0].first, 0x1001);
    EXPECT_EQ(r.gaps[0].last, 0x1003);
    EXPECT_EQ(r.gaps[1].first, 0x1005);
    EXPECT_EQ(r.gaps[1].last, 0x1006);
}

TEST(IntelHexReader, ExtendedAndStartAddresses)
{
    // Segment 0x0100 puts offset 0x0010 at 0x1010; linear 0 brings it back.
    IntelHexResult r = read_text(
        ":020000020100FB\n:0100100011DE\n:020000040000FA\n:0100000022DD\n"
        ":0400000300001234B3\n:00000001FF\n");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.start_address, 0x0000);
    // The highest byte lies at 0x1010 and the lowest at 0, which makes 0x1011 bytes.
    EXPECT_EQ(r.bytes.size(), 0x1011u);
    EXPECT_EQ(r.bytes[0], 0x22);
    EXPECT_EQ(r.bytes[0x1010], 0x11);
    EXPECT_TRUE(r.has_start_record);
    // The type 03 record holds segment 0000 and offset 1234, and 0 * 16 + 0x1234 is the execute
    // address.
    EXPECT_EQ(r.execute_address, 0x1234);

    r = read_text(":0100000022DD\n:0400000500007000 87\n:00000001FF\n");
    EXPECT_FALSE(r.ok);  // a blank inside a record
    // One byte too many after the checksum: the length no longer fits the count of 04.
    r = read_text(":0100000022DD\n:04000005000070008700\n:00000001FF\n");
    EXPECT_FALSE(r.ok);
    r = read_text(":0100000022DD\n:040000050000700087\n:00000001FF\n");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.execute_address, 0x7000);
}

TEST(IntelHexReader, RefusalsNameTheLine)
{
    struct Case {
        const char* text;
        uint64_t line;
        const char* message;
    };
    // Apart from the first case, the checksums of complete records are right, so the named fault
    // is what refuses them. For the start address, segment 1000 and offset 0001 give 10001, just
    // above FFFF. Empty lines count towards the line number, and a missing end record belongs to
    // no line, hence 0.
    const Case cases[] = {
        {":03100000010203E8\n:00000001FF\n", 1, "Line 1:Sum Error."},
        {"\n:0310000001020E7\n", 2, "Line 2:Illigal data (not an Intel HEX record)"},
        {":04100000010203E6\n", 1,
         "Line 1:Illigal data (the record's length does not match its byte count)"},
        {":0310000001G203E7\n", 1, "Line 1:Illigal data (a character that is no hexadecimal digit)"},
        {"1000 0102:03\n", 1, "Line 1:Illigal data (not an Intel HEX record)"},
        {":01100000AA45\n:01100000BB34\n", 2,
         "Line 2:Illigal Address (records overlap with different bytes)"},
        {":020000040001F9\n:0100000022DD\n", 2, "Line 2:Illigal Address (a record lies above &HFFFF)"},
        {":02FFFF000102FD\n", 1, "Line 1:Illigal Address (a record lies above &HFFFF)"},
        {":0400000310000001E8\n", 1,
         "Line 1:Illigal Address (the start address lies above &HFFFF)"},
        {":00000006FA\n", 1, "Line 1:Illigal data (an unknown record type)"},
        {":0100000022DD\n", 0, "No end record."},
    };
    for (const Case& c : cases) {
        const IntelHexResult r = read_text(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.message, c.message) << c.text;
        EXPECT_EQ(r.line_number, c.line) << c.text;
    }
}

// No data is not an error at this level; the caller has to look at the bytes.
TEST(IntelHexReader, AnEndRecordAloneIsAnEmptyImage)
{
    const IntelHexResult r = read_text(":00000001FF\n");
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.bytes.empty());
}

// Leading blanks and line ends are skipped, then a ':' decides. Empty input does not count as
// Intel HEX.
TEST(IntelHexReader, FirstCharacterDecidesTheForm)
{
    for (const auto& [text, intel] : std::vector<std::pair<std::string, bool>>{
             {" \r\n\t:00000001FF", true}, {"1000 0102:03", false}, {"", false}}) {
        InputSource source = memory_source(text);
        EXPECT_EQ(starts_like_intel_hex(source), intel) << text;
    }
}

}  // namespace
