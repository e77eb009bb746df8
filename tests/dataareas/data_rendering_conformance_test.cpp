// Data lines of plain bytes and of each kind of data area, rendered in
// process and compared whole (source layout with tabs unless a case says
// otherwise, so that only the data columns show).
#include "dataareas/data_rendering.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/e2e_support.h"

namespace {

struct AreaSpec {
    DataAreaKind kind;
    uint16_t start;
    uint16_t length;
};

struct LabelSpec {
    const char* name;
    const char* comment;
    uint16_t address;
};

// One row of the table: an image, its areas and labels, the range to render and the whole text
// expected. Areas and labels are given by address, but first and last are offsets into the image,
// both inclusive, so offset 3 means address 0x1003.
struct RenderCase {
    const char* what;
    std::vector<uint8_t> bytes;  // at 0x1000
    std::vector<AreaSpec> areas;
    std::vector<LabelSpec> labels;
    uint32_t first;
    uint32_t last;
    bool listing;  // listing layout instead of source layout
    const char* expected;  // LF line ends
};

// Builds a new RunContext for each case, so areas, labels and used marks of one row cannot affect
// the next. The image must hold at least one byte, since the end address is derived from the size.
std::string render(const RenderCase& c)
{
    std::ostringstream console;
    RunContext ctx(console);
    ctx.image.start_address = 0x1000;
    for (uint8_t b : c.bytes) {
        append_image_byte(ctx.image, b);
    }
    // The end address is that of the last byte, not the one after it: six bytes from 0x1000 end at
    // 0x1005.
    ctx.image.end_address = static_cast<uint16_t>(0x1000 + c.bytes.size() - 1);
    ctx.image.length = static_cast<uint16_t>(c.bytes.size());
    for (const AreaSpec& a : c.areas) {
        // Areas and labels have to be registered before the rendering, which takes its line breaks
        // and line kinds from them.
        add_data_area(ctx.labels, a.kind, a.start, a.length, 0);
    }
    for (const LabelSpec& l : c.labels) {
        add_symbol_label(ctx.labels, l.name, l.comment, l.address);
    }
    ctx.options.source_mode = !c.listing;
    std::string out;
    // The renderer writes through this pointer into the local string, so it must be set before the
    // call below. The context does not outlive the string's use, as both end with this function.
    ctx.state.output = &out;
    render_data_range(ctx, c.first, c.last);
    return out;
}

// Letters that repeat after Z: 40 bytes run from A to Z and then from A to N.
std::vector<uint8_t> printable(int count)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i) {
        bytes.push_back(static_cast<uint8_t>('A' + i % 26));
    }
    return bytes;
}

TEST(DataRenderingConformance, LinesOfEveryKind)
{
    using K = DataAreaKind;
    // Each row isolates one rule for where a line starts or ends. In the double-quote row, for
    // example, 41 42 22 43 is cut at 0x22 into "AB", &H22 and "C", because a quote inside the
    // quotes would end the string early. In the row about 0xA0 to 0xE0, neighbouring bytes that
    // cannot stand in a string share one DB line.
    const std::vector<RenderCase> cases = {
        {"a labelled address begins a new DB line",
         {1, 2, 3, 4, 5, 6}, {}, {{"L", "", 0x1003}}, 0, 5, false,
         "\tDB\t&H01,&H02,&H03\n"
         "L:\t\n"
         "\tDB\t&H04,&H05,&H06\n"},
        {"a double quote ends a string and stands alone",
         {0x41, 0x42, 0x22, 0x43}, {{K::String, 0x1000, 4}}, {}, 0, 3, false,
         "\tDB\t\"AB\"\n\tDB\t&H22\n\tDB\t\"C\"\n"},
        {"bytes after a written other byte are read once, in order",
         {0x41, 0x22, 0x43, 0x44}, {{K::String, 0x1000, 4}}, {}, 0, 3, false,
         "\tDB\t\"A\"\n\tDB\t&H22\n\tDB\t\"CD\"\n"},
        {"0xA0 to 0xE0 belong to a string, 0xE1 and 0x80 to 0x9F do not",
         {0xA0, 0xE0, 0xE1, 0x9F, 0x80, 0x20}, {{K::String, 0x1000, 6}}, {}, 0, 5, false,
         "\tDB\t\"\xA0\xE0\"\n\tDB\t&HE1,&H9F,&H80\n\tDB\t\" \"\n"},
        {"a label inside a string starts a new string line",
         {0x41, 0x42, 0x43}, {{K::String, 0x1000, 3}}, {{"MID", "", 0x1002}}, 0, 2, false,
         "\tDB\t\"AB\"\nMID:\t\n\tDB\t\"C\"\n"},
        {"a word is low byte first, in hexadecimal with a lower-case h",
         {0x34, 0x12}, {{K::Words, 0x1000, 2}}, {}, 0, 1, false,
         "\tDW\t&h1234\n"},
        {"a word that names a label shows the label and its comment",
         {0x34, 0x12}, {{K::Words, 0x1000, 2}}, {{"TARGET", "there", 0x1234}}, 0, 1, false,
         "\tDW\tTARGET\t\t\t; there\n"},
        {"an odd piece of a word area ends in a plain byte",
         {0x34, 0x12, 0x56}, {{K::Words, 0x1000, 3}}, {}, 0, 2, false,
         "\tDW\t&h1234\n\tDB\t&H56\n"},
        {"a bit pattern is written most significant bit first",
         {0xA5}, {{K::Bits, 0x1000, 1}}, {}, 0, 0, false,
         "\tDB\t&B10100101\n"},
        {"the last byte after an area is still written",
         {1, 2, 3}, {{K::Bytes, 0x1000, 2}}, {}, 0, 2, false,
         "\tDB\t&H01,&H02\n\tDB\t&H03\n"},
        {"a byte area begins a new line at its start",
         {1, 2, 3, 4, 5, 6}, {{K::Bytes, 0x1002, 2}}, {}, 0, 5, false,
         "\tDB\t&H01,&H02\n\tDB\t&H03,&H04\n\tDB\t&H05,&H06\n"},
        {"a range whose first offset lies above its last writes nothing",
         {1, 2, 3}, {}, {}, 2, 1, false, ""},
        {"a string in a listing continues four bytes a line",
         {0x41, 0x42, 0x43, 0x44, 0x45, 0x46}, {{K::String, 0x1000, 6}}, {}, 0, 5, true,
         "1000: 41424344\t\"ABCD\"\t\tDB\t\"ABCDEF\"\n"
         "1004: 4546\t\"EF\"\t\t\t\n"},
    };
    for (const RenderCase& c : cases) {
        // Expected texts are written with LF for legibility, and crlf turns them into the line
        // ends the renderer writes. The row's description names the case that failed.
        EXPECT_EQ(render(c), crlf(c.expected)) << c.what;
    }
}

TEST(DataRenderingConformance, FortyCharactersGiveStringsOfThirtyTwoAndEight)
{
    const std::vector<uint8_t> bytes = printable(40);
    const std::string text(bytes.begin(), bytes.end());
    RenderCase c{"", bytes, {{DataAreaKind::String, 0x1000, 40}}, {}, 0, 39, false, ""};
    // A string line holds at most 32 characters, so the 40 bytes of one area become two DB
    // statements, the second with the 8 left over.
    EXPECT_EQ(render(c), crlf("\tDB\t\"" + text.substr(0, 32) + "\"\n\tDB\t\"" + text.substr(32) +
                              "\"\n"));

    // The same case again in the listing layout, where each line shows only four bytes and a long
    // string needs continuation lines.
    c.listing = true;
    const std::string listing = render(c);
    size_t lines = 0;
    for (char ch : listing) {
        lines += ch == '\n' ? 1 : 0;
    }
    // 1 + 7 lines for the first string, 1 + 1 for the second.
    EXPECT_EQ(lines, 10u);
    // Only the first line of a string carries the statement, with all 32 characters, although its
    // byte columns show just the first four.
    EXPECT_EQ(listing.substr(0, listing.find('\n') + 1),
              crlf("1000: 41424344\t\"ABCD\"\t\tDB\t\"" + text.substr(0, 32) + "\"\n"));
    // Offset 0x1C is 28, the last four bytes of the first string. The letters restarted at offset
    // 26, so offset 28 is C.
    EXPECT_NE(listing.find(crlf("101C: 43444546\t\"CDEF\"\t\t\t\n")), std::string::npos);
    // Offset 0x24 is 36, the second and last line of the 8-character string; 36 - 26 = 10 gives K.
    EXPECT_NE(listing.find(crlf("1024: 4B4C4D4E\t\"KLMN\"\t\t\t\n")), std::string::npos);
}

}  // namespace
