#include "disasm/line_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::string blanks(int count)
{
    return std::string(static_cast<size_t>(count), ' ');
}

class LineWriterTest : public ::testing::Test {
protected:
    LineWriterTest() : ctx(console) { ctx.state.output = &out; }

    // Lays the current record out in one of the four layout/mode combinations.
    std::string write(bool tabs, bool source)
    {
        out.clear();
        ctx.options.tab_layout = tabs;
        ctx.options.source_mode = source;
        write_line(ctx);
        return out;
    }

    // A labelled three-byte instruction with an operand comment.
    void fill_labelled_instruction()
    {
        add_symbol_label(ctx.labels, "LOOP", "top", 0x1234);
        ctx.line.address = 0x1234;
        ctx.line.byte_count = 3;
        ctx.line.bytes[0] = 0x42;
        ctx.line.bytes[1] = 0x41;
        ctx.line.bytes[2] = 0x7E;
        ctx.line.label = "LOOP";
        ctx.line.mnemonic = "LD";
        ctx.line.operand[0] = "$0";
        ctx.line.operand[1] = ",&H12";
        ctx.line.comment = "tgt";
    }

    std::ostringstream console;
    RunContext ctx;
    std::string out;
};

TEST_F(LineWriterTest, LabelledLineInEveryLayoutAndMode)
{
    fill_labelled_instruction();
    EXPECT_EQ(write(true, false),
              "1234: \t\t\tLOOP:\t\t\t\t\t; top\r\n"
              "1234: 42417E\t\"BA~\"\t\tLD\t$0,&H12\t\t\t; tgt\r\n");
    EXPECT_EQ(write(false, false),
              "1234: " + blanks(19) + "LOOP:" + blanks(5) + blanks(29) + "; top\r\n" +
                  "1234: 42417E" + blanks(2) + blanks(2) + "\"BA~\"" + blanks(4) + blanks(10) +
                  "LD      $0,&H12" + blanks(15) + "; tgt\r\n");
    EXPECT_EQ(write(true, true),
              "LOOP:\t\t\t\t\t; top\r\n"
              "\tLD\t$0,&H12\t\t\t; tgt\r\n");
    EXPECT_EQ(write(false, true), "LOOP:" + blanks(5) + blanks(29) + "; top\r\n" + blanks(10) +
                                      "LD      $0,&H12" + blanks(15) + "; tgt\r\n");
}

TEST_F(LineWriterTest, BlankLayoutPutsTheColumnsWhereTheyBelong)
{
    fill_labelled_instruction();
    const std::string text = write(false, false);
    const size_t second = text.find("\r\n") + 2;
    EXPECT_EQ(text.find("LOOP:"), 25u);
    EXPECT_EQ(text.find(';'), 69u - 5u);
    EXPECT_EQ(text.find("LD", second) - second, 35u);
    EXPECT_EQ(text.find("$0", second) - second, 43u);
    EXPECT_EQ(text.find(';', second) - second, 65u);
}

TEST_F(LineWriterTest, RecordWithOnlyAnAddress)
{
    ctx.line.address = 0x0100;
    EXPECT_EQ(write(false, false), "0100: " + blanks(32) + "\r\n");
    EXPECT_EQ(write(true, false), "0100: \t\t\t\t\t\r\n");
    EXPECT_EQ(write(true, true), "\t\t\r\n");
}

TEST_F(LineWriterTest, TabAfterLabelOnlyWhenShorterThanEightWithColon)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"LONGNAME", "LONGNAME:\r\n"},
        {"SEVENCH", "SEVENCH:\r\n"},
        {"SIXCHR", "SIXCHR:\t\r\n"},
    };
    ctx.line.mnemonic = "NOP";
    for (const auto& [label, expected] : cases) {
        ctx.line.label = label;  // not in the label list: no comment
        EXPECT_EQ(write(true, true), expected + "\tNOP\t\r\n") << label;
    }
    ctx.line.label = "LONGNAME";
    EXPECT_EQ(write(false, true), "LONGNAME: \r\n" + blanks(10) + "NOP     \r\n");
}

TEST_F(LineWriterTest, CommentColumnFollowsTheWidthOfMnemonicAndOperands)
{
    struct Case {
        int width;
        std::string blank_gap;
        std::string tab_gap;
    };
    const std::vector<Case> cases = {
        {8, blanks(22), "\t\t\t"}, {15, blanks(15), "\t\t\t"}, {16, blanks(14), "\t\t"},
        {29, blanks(1), "\t"},     {30, "", "\t"},             {31, "", "\t"},
        {32, "", ""},              {40, "", ""},
    };
    ctx.line.mnemonic = "LD";
    ctx.line.comment = "c";
    for (const Case& c : cases) {
        ctx.line.operand[0] = std::string(static_cast<size_t>(c.width - 8), 'X');
        EXPECT_EQ(write(false, true), blanks(10) + "LD      " + ctx.line.operand[0] + c.blank_gap +
                                          "; c\r\n")
            << c.width;
        EXPECT_EQ(write(true, true), "\tLD\t" + ctx.line.operand[0] + c.tab_gap + "; c\r\n")
            << c.width;
    }
}

TEST_F(LineWriterTest, LongAndBlankEndedMnemonics)
{
    ctx.line.mnemonic = "#INCBIN(LOGO.bmp)";
    ctx.line.comment = "c";
    EXPECT_EQ(write(false, true), blanks(10) + "#INCBIN(LOGO.bmp)" + blanks(13) + "; c\r\n");
    EXPECT_EQ(write(true, true), "\t#INCBIN(LOGO.bmp)\t\t; c\r\n");
    ctx.line.comment.clear();
    ctx.line.mnemonic = "EIGHTCHR";
    EXPECT_EQ(write(true, true), "\tEIGHTCHR\r\n");
    ctx.line.mnemonic = "SUP ";
    ctx.line.operand[0] = "$1";
    EXPECT_EQ(write(false, true), blanks(10) + "SUP     $1\r\n");
    EXPECT_EQ(write(true, true), "\tSUP \t$1\r\n");
}

TEST_F(LineWriterTest, OperandsStopAtTheFirstEmptyField)
{
    ctx.line.mnemonic = "X";
    ctx.line.operand[0] = "a";
    ctx.line.operand[1] = ",b";
    ctx.line.operand[2] = ",c";
    ctx.line.operand[3] = ",d";
    EXPECT_EQ(write(true, true), "\tX\ta,b,c,d\r\n");
    ctx.line.operand[4] = ",e";
    EXPECT_EQ(write(true, true), "\tX\ta,b,c,d,e\r\n");
    ctx.line.operand[0].clear();
    EXPECT_EQ(write(true, true), "\tX\t\r\n");
}

TEST_F(LineWriterTest, CharacterColumnShowsOnlyPrintableBytes)
{
    struct Case {
        std::vector<uint8_t> bytes;
        std::string hex;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {{0x22, 0x02, 0x05, 0xD1}, "220205D1", "\"  \xD1"},
        {{0x7F, 0x80, 0x9F, 0xA0}, "7F809FA0", "\x7F  \xA0"},
        {{0xDF, 0xE0, 0xFF, 0x20}, "DFE0FF20", "\xDF   "},
        {{0x1F}, "1F", " "},
        {{0x30, 0x31}, "3031", "01"},
    };
    ctx.line.address = 0xABCD;
    ctx.line.mnemonic = "DB";
    for (const Case& c : cases) {
        ctx.line.byte_count = static_cast<int16_t>(c.bytes.size());
        for (size_t i = 0; i < c.bytes.size(); ++i) {
            ctx.line.bytes[i] = c.bytes[i];
        }
        const int unused = 4 - static_cast<int>(c.bytes.size());
        EXPECT_EQ(write(true, false), "ABCD: " + c.hex + "\t\"" + c.shown + "\"\t\tDB\t\r\n") << c.hex;
        EXPECT_EQ(write(false, false), "ABCD: " + c.hex + blanks(2 * unused) + blanks(2) + "\"" +
                                           c.shown + "\"" + blanks(3 + unused) + blanks(10) +
                                           "DB      \r\n")
            << c.hex;
    }
}

}  // namespace
