/*
 * Tests the renderers that turn image bytes into DB and DW statements, strings, bit patterns and
 * picture references. A fixture holds image, labels, output text and a recording sink, all reached
 * through one DataOutput. A test loads bytes, registers areas and labels, renders a range of
 * offsets and compares the whole text. Some then check what the sink was told and which labels
 * were marked as used. Output is appended, so a test that renders twice and compares whole texts
 * clears it in between.
 */
#include "dataareas/data_rendering.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Keeps what the renderers tell their sink; pictures are taken while
// take_pictures is set.
class RecordingSink final : public DataSink {
public:
    void line_written(uint16_t address, bool labelled) override
    {
        lines.push_back(address);
        if (labelled) {
            labelled_lines.push_back(address);
        }
    }
    bool take_picture(PictureRequest& request) override
    {
        // The request is kept before the answer is given, so pictures that are refused are counted
        // too.
        pictures.push_back(request);
        // True lets the picture stand for the area; false makes the renderer list the area's bytes
        // as bit patterns.
        return take_pictures;
    }

    bool take_pictures = true;
    // One address for each data line. A label line is not reported separately: it shows only as
    // the labelled flag of the data line below it.
    std::vector<uint16_t> lines;
    std::vector<uint16_t> labelled_lines;
    std::vector<PictureRequest> pictures;
};

class DataRenderingTest : public ::testing::Test {
protected:
    DataRenderingTest()
    {
        reset_label_store(labels);
        // Source layout with tabs keeps the expected texts short; the listing
        // layout is switched on where the byte columns matter.
        data.layout.source = true;
        data.layout.tabs = true;
    }

    // Appends to whatever the image already holds, so a test that loads twice must first assign a
    // fresh WorkImage. The bytes must not be empty, and start + size - 1 must fit in 16 bits for
    // the end address to be right.
    void load(uint16_t start, const std::vector<uint8_t>& bytes)
    {
        image.start_address = start;
        for (uint8_t b : bytes) {
            append_image_byte(image, b);
        }
        image.end_address = static_cast<uint16_t>(start + bytes.size() - 1);
    }

    // Looks at the first entry with this name. A name that was never added gives false as well.
    bool used(const std::string& name) const
    {
        for (const LabelEntry& entry : labels.entries) {
            if (entry.name == name) {
                return entry.used;
            }
        }
        return false;
    }

    WorkImage image;
    LabelStore labels;
    std::string out;
    RecordingSink sink;
    // Built over the members above, so a test may refill the image, the labels or the text and
    // render again without rebuilding this object.
    DataOutput data{image, labels, LineLayout{}, out, sink};
};

TEST_F(DataRenderingTest, DbLinesBreakBeforeALabelAndMarkLabelsUsed)
{
    load(0x1000, {1, 2, 3, 4, 5, 6, 7});
    add_symbol_label(labels, "L4", "", 0x1003);
    add_symbol_label(labels, "AFTER", "", 0x1006);
    add_symbol_label(labels, "FAR", "", 0x1100);
    // L4 lies at offset 3, so the six bytes split 3 + 3 instead of the usual 4 + 2. AFTER lies at
    // offset 6, just outside the range, and FAR nowhere near it.
    render_db_lines(data, 0, 5);
    EXPECT_EQ(out,
              "\tDB\t&H01,&H02,&H03\r\n"
              "L4:\t\r\n"
              "\tDB\t&H04,&H05,&H06\r\n");
    EXPECT_TRUE(used("L4"));
    EXPECT_TRUE(used("AFTER"));  // the look-ahead past the range
    EXPECT_EQ(sink.lines, (std::vector<uint16_t>{0x1000, 0x1003}));
    EXPECT_EQ(sink.labelled_lines, std::vector<uint16_t>{0x1003});
    EXPECT_FALSE(used("FAR"));
}

TEST_F(DataRenderingTest, DbLinesInTheListingLayout)
{
    load(0x2000, {0x41, 0x42, 0x43, 0x44, 0x01});
    data.layout.source = false;
    render_db_lines(data, 0, 4);
    // The hexadecimal and character columns show the bytes of that line only. Byte 01 is not
    // printable and appears as a blank between the quotes.
    EXPECT_EQ(out,
              "2000: 41424344\t\"ABCD\"\t\tDB\t&H41,&H42,&H43,&H44\r\n"
              "2004: 01\t\" \"\t\tDB\t&H01\r\n");
}

TEST_F(DataRenderingTest, EmptyReversedAndOverlongRanges)
{
    load(0x1000, {1, 2, 3});
    render_db_lines(data, 2, 1);
    render_data_range(data, 2, 1);
    EXPECT_EQ(out, "");
    // The last offset is cut back to the end of the image, offset 2, which leaves bytes 1 and 2.
    render_db_lines(data, 1, 500);
    EXPECT_EQ(out, "\tDB\t&H02,&H03\r\n");
    out.clear();
    // Here the first offset already lies behind the three-byte image, so there is nothing to cut
    // back to and no line is written.
    render_data_range(data, 5, 9);
    EXPECT_EQ(out, "");
}

TEST_F(DataRenderingTest, StringAreas)
{
    struct Case {
        std::vector<uint8_t> bytes;
        std::string expected;
    };
    // The rows test the edges of what a string may hold: 0x20, 0x7F, 0xA0 and 0xE0 stay inside the
    // quotes, while 0x1F, 0x80, 0x9F, 0xE1 and the quote 0x22 leave them as hexadecimal bytes.
    const std::vector<Case> cases = {
        {{0x41, 0x42, 0x22, 0x43}, "\tDB\t\"AB\"\r\n\tDB\t&H22\r\n\tDB\t\"C\"\r\n"},
        {{0x41, 0x22, 0x43, 0x44}, "\tDB\t\"A\"\r\n\tDB\t&H22\r\n\tDB\t\"CD\"\r\n"},
        {{0x7F, 0x80, 0xA0, 0xE0, 0xE1, 0x9F},
         "\tDB\t\"\x7F\"\r\n\tDB\t&H80\r\n\tDB\t\"\xA0\xE0\"\r\n\tDB\t&HE1,&H9F\r\n"},
        {{0x1F, 0x00, 0x20}, "\tDB\t&H1F,&H00\r\n\tDB\t\" \"\r\n"},
    };
    for (const Case& c : cases) {
        reset_label_store(labels);
        // load appends, so without a fresh image the bytes of the previous row would come first.
        image = WorkImage{};
        out.clear();
        load(0x1000, c.bytes);
        add_data_area(labels, DataAreaKind::String, 0x1000,
                      static_cast<uint16_t>(c.bytes.size()), 0);
        render_data_range(data, 0, static_cast<uint32_t>(c.bytes.size() - 1));
        EXPECT_EQ(out, c.expected) << c.expected;
    }
}

TEST_F(DataRenderingTest, StringEndsBeforeALabel)
{
    load(0x1000, {'A', 'B', 'C', 'D'});
    add_data_area(labels, DataAreaKind::String, 0x1000, 4, 0);
    add_symbol_label(labels, "TXT", "", 0x1000);
    add_symbol_label(labels, "MID", "", 0x1002);
    render_data_range(data, 0, 3);
    // TXT at the very start of the area only adds its label line. MID at offset 2 ends the running
    // string, although neither the area nor the 32-character limit ends there.
    EXPECT_EQ(out, "TXT:\t\r\n\tDB\t\"AB\"\r\nMID:\t\r\n\tDB\t\"CD\"\r\n");
}

TEST_F(DataRenderingTest, LongStringsSplitAtThirtyTwoWithContinuationLines)
{
    std::vector<uint8_t> bytes;
    std::string text;
    for (int i = 0; i < 40; ++i) {
        // Forty different characters, A to Z and then a to n, so that a character lost or repeated
        // at the split changes the text.
        const char c = static_cast<char>(i < 26 ? 'A' + i : 'a' + (i - 26));
        bytes.push_back(static_cast<uint8_t>(c));
        text += c;
    }
    load(0x1000, bytes);
    add_data_area(labels, DataAreaKind::String, 0x1000, 40, 0);

    render_data_range(data, 0, 39);
    EXPECT_EQ(out, "\tDB\t\"" + text.substr(0, 32) + "\"\r\n\tDB\t\"" + text.substr(32) + "\"\r\n");

    out.clear();
    data.layout.source = false;
    render_data_range(data, 0, 39);
    std::string expected;
    char hex[16];
    // Rebuilds the listing by its own arithmetic: 40 bytes at four a line give ten lines, from
    // 0x1000 to 0x1024.
    for (int line = 0; line < 10; ++line) {
        const std::string chars = text.substr(static_cast<size_t>(line) * 4, 4);
        std::snprintf(hex, sizeof hex, "%04X: ", 0x1000 + line * 4);
        expected += hex;
        for (char c : chars) {
            std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(c));
            expected += hex;
        }
        expected += "\t\"" + chars + "\"\t\t";
        if (line == 0) {
            expected += "DB\t\"" + text.substr(0, 32) + "\"";
        } else if (line == 8) {
            expected += "DB\t\"" + text.substr(32) + "\"";
        } else {
            expected += "\t";
        }
        expected += "\r\n";
    }
    EXPECT_EQ(out, expected);
}

TEST_F(DataRenderingTest, WordAreasNameTheirValues)
{
    load(0x1000, {0x34, 0x12, 0x00, 0x20, 0x56});
    add_data_area(labels, DataAreaKind::Words, 0x1000, 4, 0);
    add_symbol_label(labels, "TBL", "table", 0x1234);
    render_data_range(data, 0, 3);
    EXPECT_EQ(out, "\tDW\tTBL\t\t\t; table\r\n\tDW\t&h2000\r\n");
    EXPECT_TRUE(used("TBL"));

    out.clear();
    data.layout.source = false;
    render_data_range(data, 2, 3);
    // The byte column keeps the order in memory, 00 20, while the statement shows the value read
    // low byte first, &h2000.
    EXPECT_EQ(out, "1002: 0020\t\"  \"\t\tDW\t&h2000\r\n");
}

TEST_F(DataRenderingTest, OddWordPiecesEndWithAByteLine)
{
    load(0x1000, {0x34, 0x12, 0x56, 0x78, 0x9A});
    add_data_area(labels, DataAreaKind::Words, 0x1000, 3, 0);
    // An area of odd length, and a piece cut short by the range.
    render_data_range(data, 0, 4);
    // The area covers 34 12 56: one word and a leftover byte. That byte does not join 78 9A on one
    // DB line, because these lie outside the area.
    EXPECT_EQ(out, "\tDW\t&h1234\r\n\tDB\t&H56\r\n\tDB\t&H78,&H9A\r\n");
    out.clear();
    // The range ends in the middle of the first word, so its low byte is written alone as a plain
    // byte.
    render_data_range(data, 0, 0);
    EXPECT_EQ(out, "\tDB\t&H34\r\n");
}

TEST_F(DataRenderingTest, BitAreasWriteOnePatternPerByte)
{
    load(0x1000, {0xA5, 0x01});
    add_data_area(labels, DataAreaKind::Bits, 0x1000, 2, 0);
    add_symbol_label(labels, "PIC", "", 0x1000);
    render_data_range(data, 0, 1);
    // Unlike DB lines of plain bytes, which take up to four, each byte gets its own line.
    EXPECT_EQ(out, "PIC:\t\r\n\tDB\t&B10100101\r\n\tDB\t&B00000001\r\n");
}

TEST_F(DataRenderingTest, PicturesReplaceBitPatternLinesWithImg)
{
    // Room for two areas: one of two bytes that fits a picture, and one of 1537 bytes that is too
    // long.
    std::vector<uint8_t> bytes(1537 + 2, 0x80);
    load(0x4000, bytes);
    add_data_area(labels, DataAreaKind::Bits, 0x4000, 2, 0);
    add_data_area(labels, DataAreaKind::Bits, 0x4002, 1537, 0);
    data.pictures = true;
    render_data_range(data, 0, 1);
    // With no label at the area's start, the file name is made from Img and the address in
    // hexadecimal.
    EXPECT_EQ(out, "\t#INCBIN(Img4000.bmp)\r\n");
    ASSERT_EQ(sink.pictures.size(), 1u);
    EXPECT_EQ(sink.pictures[0].file_name, "Img4000.bmp");
    EXPECT_EQ(sink.pictures[0].address, 0x4000);
    // Two bytes are two columns of eight pixels. Each of the eight rows is padded to four bytes,
    // as BMP requires, which gives 32 bytes of pixels after the first 62.
    EXPECT_EQ(sink.pictures[0].bytes.size(), 62u + 4 * 8);
    // The picture counts as a single line at the area's start, however many bytes it covers.
    EXPECT_EQ(sink.lines, std::vector<uint16_t>{0x4000});

    // Too long for a picture: listed byte by byte, and none is offered.
    out.clear();
    render_data_range(data, 2, 1538);
    std::string expected;
    for (int i = 0; i < 1537; ++i) {
        expected += "\tDB\t&B10000000\r\n";
    }
    EXPECT_EQ(out, expected);
    EXPECT_EQ(sink.pictures.size(), 1u);
}

TEST_F(DataRenderingTest, RefusedPictureIsListedAsBitPatternsInItsPlace)
{
    load(0x4000, {0x01, 0xA5, 0x0F, 0x02});
    add_data_area(labels, DataAreaKind::Bits, 0x4001, 2, 0);
    add_symbol_label(labels, "PIC", "", 0x4001);
    data.pictures = true;
    // The sink now declines, so the renderer has to go back to bit patterns after it has already
    // built the picture.
    sink.take_pictures = false;
    render_data_range(data, 0, 3);
    EXPECT_EQ(out,
              "\tDB\t&H01\r\n"
              "PIC:\t\r\n\tDB\t&B10100101\r\n\tDB\t&B00001111\r\n"
              "\tDB\t&H02\r\n");
    // The area was offered once and not again for its second byte. Its label supplies the file
    // name.
    ASSERT_EQ(sink.pictures.size(), 1u);
    EXPECT_EQ(sink.pictures[0].file_name, "PIC.bmp");
    EXPECT_EQ(sink.pictures[0].address, 0x4001);
    // The fallback reports one line for each byte and keeps address order with the plain bytes
    // around the area.
    EXPECT_EQ(sink.lines, (std::vector<uint16_t>{0x4000, 0x4001, 0x4002, 0x4003}));
    EXPECT_EQ(sink.labelled_lines, std::vector<uint16_t>{0x4001});
}

TEST_F(DataRenderingTest, MixedRangeStartsANewLineAtEachArea)
{
    load(0x1000, {1, 2, 3, 4, 5, 6, 7, 0x41, 0x42});
    add_data_area(labels, DataAreaKind::Bytes, 0x1002, 2, 0);
    // A kind with the value 7 comes out as plain DB bytes, but the area still gets a line of its
    // own: 6 stands apart from 5 and 7.
    add_data_area(labels, static_cast<DataAreaKind>(7), 0x1005, 1, 0);
    // Reaches past the image end: only the bytes that exist are shown.
    add_data_area(labels, DataAreaKind::String, 0x1007, 0x100, 0);
    render_data_range(data, 0, 6);
    EXPECT_EQ(out, "\tDB\t&H01,&H02\r\n\tDB\t&H03,&H04\r\n\tDB\t&H05\r\n\tDB\t&H06\r\n\tDB\t&H07\r\n");
    out.clear();
    // Both the range and the string area reach beyond the image, which ends at offset 8; the
    // string therefore stops after "AB".
    render_data_range(data, 6, 0x200);
    EXPECT_EQ(out, "\tDB\t&H07\r\n\tDB\t\"AB\"\r\n");
}

TEST_F(DataRenderingTest, AreaEndingAtTheTopOfTheAddressSpace)
{
    load(0xFFFA, {1, 2, 3, 4, 0xCD, 0xAB});
    // The area's end, 0xFFFE + 2 = 0x10000, does not fit in 16 bits. If it wrapped to 0 the area
    // would seem to end before it starts and the word would be lost.
    add_data_area(labels, DataAreaKind::Words, 0xFFFE, 2, 0);
    render_data_range(data, 0, 5);
    EXPECT_EQ(out, "\tDB\t&H01,&H02,&H03,&H04\r\n\tDW\t&hABCD\r\n");
}

TEST_F(DataRenderingTest, FullSixtyFourKilobyteImage)
{
    // The largest image there can be. Its size, 65536, needs more than 16 bits, while the last
    // offset, 65535, just fits.
    std::vector<uint8_t> bytes(65536);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Each byte equals the low byte of its address, so the expected tail can be read off the
        // addresses: FC FD at 0xFFFC make the word &hFDFC.
        bytes[i] = static_cast<uint8_t>(i);
    }
    load(0x0000, bytes);
    add_data_area(labels, DataAreaKind::Words, 0xFFFC, 4, 0);
    data.layout.source = false;
    render_data_range(data, 0, 65535);
    const std::string tail = "FFF8: F8F9FAFB\t\"    \"\t\tDB\t&HF8,&HF9,&HFA,&HFB\r\n"
                             "FFFC: FCFD\t\"  \"\t\tDW\t&hFDFC\r\n"
                             "FFFE: FEFF\t\"  \"\t\tDW\t&hFFFE\r\n";
    ASSERT_GE(out.size(), tail.size());
    // Only the end and the first address are compared, which is enough to show that the loop
    // neither wraps nor stops early.
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
    EXPECT_EQ(out.substr(0, 6), "0000: ");
}

}  // namespace
