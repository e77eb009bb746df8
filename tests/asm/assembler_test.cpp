#include "asm/assembler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

AssemblyResult assembled(const std::string& text, uint16_t word_area_end = 0)
{
    static const InstructionEncoder encoder;
    AssemblyRequest request;
    request.text = text;
    request.word_area_end = word_area_end;
    return assemble_source(request, encoder);
}

// What people write by hand: any case, blanks around operands, a label
// and an instruction on one line, names used before their lines, EQU
// without a colon, character constants, DS, DB strings, DW names.
TEST(Assembler, ReadsTheHandWrittenStyle)
{
    const std::string text =
        "; hand-written\n"
        "base:   equ &H7000\n"
        "        org base\n"
        "first:  ld $12, 0, jr done      ; a label and an instruction\n"
        "        LD $5,(IX + $31)\r\n"
        "        ld $2,'A'\n"
        "        cal later\n"
        "        ds 3\n"
        "done:   rtn\n"
        "later:  db \"HI\",&h0d, 'B'+1\n"
        "        dw later, done+2\n"
        "count   equ later-first\n"
        "        ld $3,count\n"
        "        start first\n";
    const AssemblyResult result = assembled(text);
    ASSERT_TRUE(result.ok) << result.error_line << ": " << result.message;
    const std::vector<uint8_t> expected = {
        0x42, 0x8C, 0x00, 0x0C, 0x28, 0x05, 0x42, 0x02, 0x41, 0x77, 0x10, 0x70, 0x00, 0x00,
        0x00, 0xF7, 0x48, 0x49, 0x0D, 0x43, 0x10, 0x70, 0x11, 0x70, 0x42, 0x03, 0x10};
    EXPECT_EQ(result.image.bytes, expected);
    EXPECT_EQ(result.image.start_address, 0x7000);
    EXPECT_EQ(result.image.end_address, 0x7000 + expected.size() - 1);
    EXPECT_EQ(result.image.execute_address, 0x7000);
    EXPECT_EQ(result.line_of_byte[4], 5u);
}

// A source that names $SX, $SY or $SZ uses that notation throughout:
// there $0 is the general register, which takes a byte of its own.
TEST(Assembler, NamedSpecificRegistersMakeTheNumbersGeneral)
{
    const AssemblyResult named = assembled("ORG 0\nld $1,$sy\nST $1,($0)\n");
    ASSERT_TRUE(named.ok) << named.message;
    EXPECT_EQ(named.image.bytes, (std::vector<uint8_t>{0x02, 0x21, 0x10, 0x61, 0x00}));
    // A $SX in a comment or a string does not count.
    const AssemblyResult numbered = assembled("ORG 0\nST $1,($0) ; not $SX\nDB \"$SY\"\n");
    ASSERT_TRUE(numbered.ok) << numbered.message;
    EXPECT_EQ(numbered.image.bytes, (std::vector<uint8_t>{0x10, 0x41, '$', 'S', 'Y'}));
}

// ORG with a name; one before the first byte only sets the start, a later
// one fills the gap with zero bytes.
TEST(Assembler, OrgSetsTheStartAndFillsGaps)
{
    const AssemblyResult result = assembled("ORG 5\nBASE: EQU &H7000\nORG BASE\nNOP\nORG BASE+3\nRTN\n");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.image.start_address, 0x7000);
    EXPECT_EQ(result.image.bytes, (std::vector<uint8_t>{0xF8, 0x00, 0x00, 0xF7}));
}

TEST(Assembler, WordWideAreaTakesOneAddressForTwoBytes)
{
    const AssemblyResult result = assembled("ORG 0\nNOP\nJP &H1234\nJR 0\n", 0x0BFF);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.image.bytes,
              (std::vector<uint8_t>{0xF8, 0x00, 0x37, 0x34, 0x00, 0x12, 0xB7, 0x83}));
}

struct Refusal {
    const char* text;
    uint64_t line;
    const char* message;
};

TEST(Assembler, RefusesWithTheLineAndAReason)
{
    const Refusal cases[] = {
        {"ORG 0\nFOO $1\n", 2, "unknown mnemonic or directive FOO"},
        {"ORG 0\nJP NOWHERE\n", 2, "undefined name NOWHERE"},
        {"ORG 0\nA: NOP\nA: NOP\n", 3, "LABEL Already Defined: A"},
        {"ORG 0\nJR FAR\nDS 200\nFAR: NOP\n", 2,
         "the jump target FAR (&H00CA) is out of reach: +201 from &H0001, where the jump is "
         "counted from; the limit is -127 to +127"},
        {"ORG 0\nDB 256\n", 2, "a DB value is at most 255: 256"},
        {"NOP\n", 1, "no ORG line before the first byte"},
        {"ORG 10\nNOP\nORG 5\n", 3, "ORG moves back over bytes already assembled"},
        {"ORG 0\nEQU 5\n", 2, "EQU needs a name: NAME: EQU value"},
        {"ORG 0\nX: EQU Y\nNOP\n", 2, "undefined name Y"},
        {"ORG 0\nLD $1,(2\n", 2, "a '(' is not closed: $1,(2"},
        {"ORG &HFFFF\nJP 0\n", 2, "the program runs past address &HFFFF"},
        {"ORG 0\n#INCBIN(A.bmp)\n", 2, "A.bmp: no file reader"},
        {"; nothing\n", 0, "the source assembles to no bytes"},
    };
    for (const Refusal& c : cases) {
        const AssemblyResult result = assembled(c.text);
        EXPECT_FALSE(result.ok) << c.text;
        EXPECT_EQ(result.error_line, c.line) << c.text;
        EXPECT_EQ(result.message, c.message) << c.text;
    }
}

}  // namespace

namespace {

// The names and data lines the run keeps: each name with its value and
// the comment of its line; data lines as areas by kind, a run of lines of
// one kind as one area until a label begins another; none in the
// word-wide area.
TEST(Assembler, HandsBackItsNamesAndDataAreas)
{
    const std::string text =
        "COUNT: EQU LATER-FIRST  ; bytes between\n"
        "       ORG &H7000\n"
        "       DW 1\n"
        "FIRST: LD $0,1          ; the start\n"
        "       DB 1,2\n"
        "       DB 3\n"
        "MORE:\n"
        "       DB 4\n"
        "       DB &B1010,&b1\n"
        "       DB \"AB\",0\n"
        "       DS 2\n"
        "LATER: DW FIRST\n"
        "       DW 2\n";
    const AssemblyResult result = assembled(text, 0x7000);
    ASSERT_TRUE(result.ok) << result.error_line << ": " << result.message;
    struct Name {
        std::string name, comment;
        uint16_t address;
        uint64_t line;
    };
    const std::vector<Name> names = {{"COUNT", "bytes between", 14, 1},
                                     {"FIRST", "the start", 0x7001, 4},
                                     {"MORE", "", 0x7007, 7},
                                     {"LATER", "", 0x700F, 12}};
    ASSERT_EQ(result.names.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(result.names[i].name, names[i].name);
        EXPECT_EQ(result.names[i].comment, names[i].comment);
        EXPECT_EQ(result.names[i].address, names[i].address) << names[i].name;
        EXPECT_EQ(result.names[i].line, names[i].line);
    }
    // The DW at &H7000 lies in the word-wide area.
    struct Area {
        DataAreaKind kind;
        uint16_t start;
        uint32_t length;
        uint64_t line;
    };
    const std::vector<Area> areas = {{DataAreaKind::Bytes, 0x7004, 3, 5},
                                     {DataAreaKind::Bytes, 0x7007, 1, 8},
                                     {DataAreaKind::Bits, 0x7008, 2, 9},
                                     {DataAreaKind::String, 0x700A, 3, 10},
                                     {DataAreaKind::Bytes, 0x700D, 2, 11},
                                     {DataAreaKind::Words, 0x700F, 4, 12}};
    ASSERT_EQ(result.data.size(), areas.size());
    for (size_t i = 0; i < areas.size(); ++i) {
        EXPECT_EQ(result.data[i].kind, areas[i].kind) << i;
        EXPECT_EQ(result.data[i].start, areas[i].start) << i;
        EXPECT_EQ(result.data[i].length, areas[i].length) << i;
        EXPECT_EQ(result.data[i].line, areas[i].line) << i;
    }
}

}  // namespace
