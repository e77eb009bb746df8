/*
 * Tests how a filled line record is laid out as text, with tabs or blanks between columns and with
 * or without the address and byte columns. The tests set fields of the fixture's record and call
 * write, which returns the finished lines for one layout. A record with a label gives two lines,
 * the label's own and then the instruction. The last test covers LineBuffer, which collects output
 * and turns line feeds into CR LF pairs.
 */
#include "disasm/line_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disasm/cross_references.h"

namespace {

std::string blanks(int count)
{
    return std::string(static_cast<size_t>(count), ' ');
}

class LineWriterTest : public ::testing::Test {
protected:
    // Lays the current record out in one of the four layout/mode combinations.
    std::string write(bool tabs, bool source)
    {
        std::string out;
        LineLayout layout;
        layout.tabs = tabs;
        layout.source = source;
        write_list_line(line, labels, layout, out);
        return out;
    }

    // A labelled three-byte instruction with an operand comment.
    void fill_labelled_instruction()
    {
        // This comment belongs to the label and appears on the label line; line.comment below
        // belongs to the instruction line.
        add_symbol_label(labels, "LOOP", "top", 0x1234);
        line.address = 0x1234;
        line.byte_count = 3;
        // The three bytes are the characters B, A and ~, which fill the quoted column.
        line.bytes[0] = 0x42;
        line.bytes[1] = 0x41;
        line.bytes[2] = 0x7E;
        line.label = "LOOP";
        line.mnemonic = "LD";
        line.operand[0] = "$0";
        line.operand[1] = ",&H12";
        line.comment = "tgt";
    }

    LabelStore labels;
    ListLine line;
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

// "--xref": the references follow the label's comment, or stand at the
// comment column alone; a label that no line refers to is left as it is.
TEST_F(LineWriterTest, LabelLineCarriesItsCrossReferences)
{
    fill_labelled_instruction();
    add_symbol_label(labels, "BARE", "", 0x2000);
    CrossReferences table;
    table.record(0x1000, Reference{AutoLabelKind::Call, ReferenceForm::Branch, 0x1234});
    table.record(0x1010, Reference{AutoLabelKind::Jump, ReferenceForm::Branch, 0x2000});
    // The table has to be settled after the last record and before the writer asks it for text.
    table.settle(labels);
    const auto label_line = [&](const char* label, uint16_t address, bool tabs, bool source) {
        std::string text;
        LineLayout layout;
        layout.tabs = tabs;
        layout.source = source;
        layout.cross_references = &table;
        line.label = label;
        line.address = address;
        write_list_line(line, labels, layout, text);
        // Keeps just the label line with its CR LF, as the instruction from the fixture's record
        // follows it.
        return text.substr(0, text.find("\r\n") + 2);
    };
    EXPECT_EQ(label_line("LOOP", 0x1234, true, false),
              "1234: \t\t\tLOOP:\t\t\t\t\t; top  called from 1000\r\n");
    EXPECT_EQ(label_line("LOOP", 0x1234, false, false),
              "1234: " + blanks(19) + "LOOP:" + blanks(5) + blanks(29) +
                  "; top  called from 1000\r\n");
    EXPECT_EQ(label_line("BARE", 0x2000, false, true),
              "BARE:" + blanks(5) + blanks(29) + "; jumped from 1010\r\n");
    EXPECT_EQ(label_line("BARE", 0x2000, true, true), "BARE:\t\t\t\t\t; jumped from 1010\r\n");
    // No reference names this label and its comment is empty, so the line ends after the label
    // without reaching the comment column.
    labels.entries.append(0x3000, "NONE", "");
    EXPECT_EQ(label_line("NONE", 0x3000, true, true), "NONE:\t\r\n");
}

TEST_F(LineWriterTest, BlankLayoutPutsTheColumnsWhereTheyBelong)
{
    fill_labelled_instruction();
    const std::string text = write(false, false);
    // Columns on the second line are counted from its own start, just past the first CR LF.
    const size_t second = text.find("\r\n") + 2;
    EXPECT_EQ(text.find("LOOP:"), 25u);
    // The label line's comment starts at column 64 (6 + 19 + 5 + 5 + 29), one to the left of the
    // instruction's at 65.
    EXPECT_EQ(text.find(';'), 69u - 5u);
    EXPECT_EQ(text.find("LD", second) - second, 35u);
    EXPECT_EQ(text.find("$0", second) - second, 43u);
    EXPECT_EQ(text.find(';', second) - second, 65u);
}

TEST_F(LineWriterTest, RecordWithOnlyAnAddress)
{
    line.address = 0x0100;
    EXPECT_EQ(write(false, false), "0100: " + blanks(32) + "\r\n");
    EXPECT_EQ(write(true, false), "0100: \t\t\t\t\t\r\n");
    // The two tabs are those that stand before and after a mnemonic; they remain when it is empty.
    EXPECT_EQ(write(true, true), "\t\t\r\n");
}

TEST_F(LineWriterTest, TabAfterLabelOnlyWhenShorterThanEightWithColon)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"LONGNAME", "LONGNAME:\r\n"},
        {"SEVENCH", "SEVENCH:\r\n"},
        {"SIXCHR", "SIXCHR:\t\r\n"},
    };
    line.mnemonic = "NOP";
    for (const auto& [label, expected] : cases) {
        line.label = label;  // not in the label list: no comment
        EXPECT_EQ(write(true, true), expected + "\tNOP\t\r\n") << label;
    }
    line.label = "LONGNAME";
    // With blanks the label field is 10 wide, so 9 characters leave one blank.
    EXPECT_EQ(write(false, true), "LONGNAME: \r\n" + blanks(10) + "NOP     \r\n");
}

// The width counts the 8-wide mnemonic field plus the operands. With blanks the comment starts at
// 30, so the gap is 30 - width and vanishes from 30 on. With tabs it starts at 32, so 4 - width /
// 8 tabs are needed: 15 gives 3, 16 gives 2, 31 gives 1 and 32 none.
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
    line.mnemonic = "LD";
    line.comment = "c";
    for (const Case& c : cases) {
        // Subtracting 8 leaves the operand's share; width 8 gives an empty operand, so the comment
        // follows the bare mnemonic field.
        line.operand[0] = std::string(static_cast<size_t>(c.width - 8), 'X');
        EXPECT_EQ(write(false, true), blanks(10) + "LD      " + line.operand[0] + c.blank_gap +
                                          "; c\r\n")
            << c.width;
        EXPECT_EQ(write(true, true), "\tLD\t" + line.operand[0] + c.tab_gap + "; c\r\n")
            << c.width;
    }
}

TEST_F(LineWriterTest, LongAndBlankEndedMnemonics)
{
    line.mnemonic = "#INCBIN(LOGO.bmp)";
    line.comment = "c";
    // The mnemonic is 17 characters, longer than its field. It is written whole and the comment
    // still lines up: 30 - 17 = 13 blanks, or 4 - 17 / 8 = 2 tabs.
    EXPECT_EQ(write(false, true), blanks(10) + "#INCBIN(LOGO.bmp)" + blanks(13) + "; c\r\n");
    EXPECT_EQ(write(true, true), "\t#INCBIN(LOGO.bmp)\t\t; c\r\n");
    line.comment.clear();
    line.mnemonic = "EIGHTCHR";
    // A mnemonic that fills all 8 places gets no tab after it.
    EXPECT_EQ(write(true, true), "\tEIGHTCHR\r\n");
    line.mnemonic = "SUP ";
    line.operand[0] = "$1";
    // The trailing blank counts as part of the mnemonic, so four more blanks fill the field; with
    // tabs it is kept in front of the tab.
    EXPECT_EQ(write(false, true), blanks(10) + "SUP     $1\r\n");
    EXPECT_EQ(write(true, true), "\tSUP \t$1\r\n");
}

TEST_F(LineWriterTest, OperandsStopAtTheFirstEmptyField)
{
    line.mnemonic = "X";
    line.operand[0] = "a";
    // The commas are part of the operand fields; the writer joins the fields without adding any.
    line.operand[1] = ",b";
    line.operand[2] = ",c";
    line.operand[3] = ",d";
    EXPECT_EQ(write(true, true), "\tX\ta,b,c,d\r\n");
    line.operand[4] = ",e";
    EXPECT_EQ(write(true, true), "\tX\ta,b,c,d,e\r\n");
    // The later fields are still set, yet nothing is printed, because output ends at the first
    // empty field.
    line.operand[0].clear();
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
    line.address = 0xABCD;
    line.mnemonic = "DB";
    for (const Case& c : cases) {
        // Bytes from the previous case stay in the record, so the shorter cases also show that
        // nothing past byte_count is printed.
        line.byte_count = static_cast<int16_t>(c.bytes.size());
        for (size_t i = 0; i < c.bytes.size(); ++i) {
            line.bytes[i] = c.bytes[i];
        }
        // Each missing byte leaves two blanks in the hex column and one after the quoted text,
        // which keeps the mnemonic in place.
        const int unused = 4 - static_cast<int>(c.bytes.size());
        EXPECT_EQ(write(true, false), "ABCD: " + c.hex + "\t\"" + c.shown + "\"\t\tDB\t\r\n") << c.hex;
        EXPECT_EQ(write(false, false), "ABCD: " + c.hex + blanks(2 * unused) + blanks(2) + "\"" +
                                           c.shown + "\"" + blanks(3 + unused) + blanks(10) +
                                           "DB      \r\n")
            << c.hex;
    }
}

TEST_F(LineWriterTest, TellsWhetherALabelLineWasWritten)
{
    std::string out;
    line.mnemonic = "NOP";
    EXPECT_FALSE(write_list_line(line, labels, LineLayout{}, out));
    line.label = "HERE";
    // The label is not in the store, which does not matter: its line is written all the same.
    EXPECT_TRUE(write_list_line(line, labels, LineLayout{}, out));
}

TEST(LineBuffer, TextsOfAnyLengthAndLineEndsInThem)
{
    // Existing text shows that the buffer appends to its target instead of replacing it.
    std::string out = "head";
    {
        LineBuffer buffer(out);
        // Longer than three full buffers, so this single text cannot fit in the buffer at once.
        const std::string long_text(3 * LineBuffer::kRoom + 5, 'x');
        buffer.put('<');
        buffer.put(long_text);
        buffer.put_text("a\nb\n");
        for (size_t i = 0; i < LineBuffer::kRoom; ++i) {
            buffer.put_text("yz");  // forces flushes between parts
        }
        // The count includes characters already flushed but not the text that was in out before.
        // The 6 is four characters plus one added carriage return for each of two line feeds.
        EXPECT_EQ(buffer.count(), 1 + long_text.size() + 6 + 2 * LineBuffer::kRoom);
        buffer.flush();
    }
    EXPECT_EQ(out.size(), 4 + 1 + 3 * LineBuffer::kRoom + 5 + 6 + 2 * LineBuffer::kRoom);
    EXPECT_EQ(out.substr(0, 5), "head<");
    // The offset skips the 5 characters of "head<" and the long text.
    EXPECT_EQ(out.substr(5 + 3 * LineBuffer::kRoom + 5, 8), "a\r\nb\r\nyz");
    EXPECT_EQ(out.substr(out.size() - 2), "yz");
}

}  // namespace
