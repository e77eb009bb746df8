/*
 * Tests the listing text of one decoded step, from raw bytes to finished lines. A test loads an
 * image and adds labels or data areas; lines_at then decodes one step with next_step and passes it
 * to write_step_lines with the current layout. Besides the text, the tests check whether a label
 * line was written and which labels became marked as used. The marks stay in the shared label
 * store, so they add up over the calls in a test.
 */
#include "disasm/instruction_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class InstructionLineTest : public ::testing::Test {
protected:
    InstructionLineTest() { reset_label_store(labels); }

    // Starts from an empty image, so a test may load twice; labels and data areas are kept.
    void load(uint16_t start, const std::vector<uint8_t>& bytes)
    {
        image = WorkImage{};
        image.start_address = start;
        for (uint8_t b : bytes) {
            append_image_byte(image, b);
        }
        image.end_address = static_cast<uint16_t>(start + bytes.size() - 1);
        image.read_limit = static_cast<uint16_t>(bytes.size());
    }

    // The lines of the step at address in the source layout with tabs,
    // which keeps the expected texts short.
    std::string lines_at(uint16_t address, bool* labelled = nullptr)
    {
        // The offset equals the distance in addresses only where an address holds one byte.
        // Word-wide code needs the Cursor overload.
        return lines_at(Cursor{address, static_cast<uint16_t>(address - image.start_address)},
                        labelled);
    }
    std::string lines_at(Cursor cursor, bool* labelled = nullptr)
    {
        const Step step = next_step(image, labels, cursor, options);
        LabelNames names(labels);
        std::string out;
        LineBuffer buffer(out);
        const bool wrote_label = write_step_lines(step, names, layout, buffer);
        // The buffer may still hold the text until it is flushed, so out is complete only after
        // this.
        buffer.flush();
        if (labelled != nullptr) {
            *labelled = wrote_label;
        }
        return out;
    }

    bool used(const std::string& name) const
    {
        // An unknown name also gives false, so a false result does not prove that the label
        // exists.
        for (const LabelEntry& entry : labels.entries) {
            if (entry.name == name) {
                return entry.used;
            }
        }
        return false;
    }

    WorkImage image;
    LabelStore labels;
    StepOptions options;
    LineLayout layout{true, true, false};
};

TEST_F(InstructionLineTest, BranchNamedByItsLabelWithThatLabelsComment)
{
    // Targets are stored low byte first: 34 12 is 0x1234, where WORK stands.
    load(0x1000, {0x30, 0x34, 0x12, 0x77, 0x00, 0x20, 0xF7});
    add_symbol_label(labels, "TOP", "entry", 0x1000);
    add_symbol_label(labels, "WORK", "the work", 0x1234);
    bool labelled = false;
    EXPECT_EQ(lines_at(0x1000, &labelled),
              "TOP:\t\t\t\t\t; entry\r\n"
              "\tJP\tZ,WORK\t\t\t; the work\r\n");
    EXPECT_TRUE(labelled);
    EXPECT_TRUE(used("TOP"));
    EXPECT_TRUE(used("WORK"));

    // Without a label the target is hexadecimal and the line has no comment.
    EXPECT_EQ(lines_at(0x1003, &labelled), "\tCAL\t&H2000\r\n");
    EXPECT_FALSE(labelled);

    layout = LineLayout{false, false, false};
    EXPECT_EQ(lines_at(0x1006), "1006: F7" + std::string(8, ' ') + "\" \"" +
                                    std::string(6, ' ') + std::string(10, ' ') + "RTN     \r\n");
}

TEST_F(InstructionLineTest, DataAndSuffixTargetsAreNamedFromTheirDataArea)
{
    // LDW $5,&H1045; LD $5,$31,JR to 0x1045 (displacement 0x41 at 0x1004);
    // JP &H1045: a branch is never named from an area.
    load(0x1000, {0xD1, 0x05, 0x45, 0x10, 0x02, 0x85, 0x3F, 0x37, 0x45, 0x10, 0xF7});
    add_data_area(labels, DataAreaKind::Words, 0x1040, 0x10, 2);
    add_symbol_label(labels, "TBL", "table", 0x1040);
    // 0x1045 is 5 bytes into the area, and with elements of 2 bytes that is written as 2*2+1.
    EXPECT_EQ(lines_at(0x1000), "\tLDW\t$5,TBL+2*2+1\t\t; table\r\n");
    // The displacement counts from its own byte: 0x1006 + 0x3F = 0x1045.
    EXPECT_EQ(lines_at(0x1004), "\tLD\t$5,$31,JR TBL+2*2+1\t; table\r\n");
    EXPECT_EQ(lines_at(0x1007), "\tJP\t&H1045\r\n");
    EXPECT_TRUE(used("TBL"));

    // Offsets within the first element, and none at the start.
    load(0x1000, {0xD1, 0x05, 0x41, 0x10, 0xD1, 0x05, 0x40, 0x10});
    // In the first element the index part is left out, giving TBL+1 rather than TBL+0*2+1.
    EXPECT_EQ(lines_at(0x1000), "\tLDW\t$5,TBL+1\t\t; table\r\n");
    EXPECT_EQ(lines_at(0x1004), "\tLDW\t$5,TBL\t\t\t; table\r\n");
}

TEST_F(InstructionLineTest, UnnamedDataValueIsDecimalBelow256)
{
    load(0x1000, {0xD1, 0x05, 0x34, 0x00, 0xD6, 0x25, 0x34, 0x12});
    // 0x0034 is below 256 and prints as 52; 0x1234 stays hexadecimal.
    EXPECT_EQ(lines_at(0x1000), "\tLDW\t$5,52\r\n");
    EXPECT_EQ(lines_at(0x1004), "\tPRE\tIY,&H1234\r\n");
}

TEST_F(InstructionLineTest, CallTargetInsideCutsTheLineIntoBytes)
{
    load(0x1000, {0x70, 0x05, 0x10, 0xF8, 0xF8, 0xF8});
    add_symbol_label(labels, "HERE", "", 0x1000);
    add_symbol_label(labels, "MDL1001", "", 0x1001);
    add_symbol_label(labels, "SUB", "the sub", 0x1005);
    options.split_at_call_labels = true;
    layout = LineLayout{true, false, false};
    // MDL1001 falls on the second byte of a three-byte instruction, so only 70 is written, as DB.
    // The comment still comes from SUB, the target of the whole instruction.
    EXPECT_EQ(lines_at(0x1000),
              "1000: \t\t\tHERE:\t\r\n"
              "1000: 70\t\"p\"\t\tDB\t&H70\t\t\t; the sub\r\n");
    EXPECT_TRUE(used("SUB"));
}

TEST_F(InstructionLineTest, StopsWriteTheAddressAlone)
{
    load(0x1000, {0x00, 0x00, 0x1B, 0xA5, 0x05, 0xF8, 0xF8, 0xF8});
    add_symbol_label(labels, "ZERO", "", 0x1000);
    add_symbol_label(labels, "ODD", "", 0x1002);
    add_symbol_label(labels, "AFTER", "", 0x1009);
    options.data_tail = 2;
    layout = LineLayout{false, false, false};
    // Starts as true so that the check below proves the call stored false.
    bool labelled = true;
    EXPECT_EQ(lines_at(0x1000, &labelled), "1000: " + std::string(32, ' ') + "\r\n");
    EXPECT_FALSE(labelled);
    // A stop at a zero pair comes before any naming, so ZERO stays unused.
    EXPECT_FALSE(used("ZERO"));

    // The undefined instruction's own label and its targets are used all the
    // same, as they were named before the pass stopped.
    layout = LineLayout{true, false, false};
    EXPECT_EQ(lines_at(0x1002, &labelled), "1002: \t\t\t\t\t\r\n");
    EXPECT_FALSE(labelled);
    EXPECT_TRUE(used("ODD"));
    // AFTER is the target because the displacement 05 stands at 0x1004, and 0x1004 + 5 = 0x1009.
    EXPECT_TRUE(used("AFTER"));
}

TEST_F(InstructionLineTest, CutWordShowsItsPresentBytesUnderItsLabel)
{
    load(0x0000, {0xF8, 0x00, 0x02});
    options.word_area_end = 0xFFFF;
    options.word_area_last = 1;
    add_symbol_label(labels, "LAST", "", 0x0001);
    layout = LineLayout{true, false, false};
    // At two bytes per address, address 1 begins at offset 2. Only one byte of that word is
    // loaded, so DB lists just that one.
    EXPECT_EQ(lines_at(Cursor{0x0001, 2}),
              "0001: \t\t\tLAST:\t\r\n"
              "0001: 02\t\" \"\t\tDB\t&H02\r\n");
}

TEST_F(InstructionLineTest, NamedSpecificRegisters)
{
    load(0x1000, {0x02, 0x25, 0x28, 0x45});
    // The names depend on the layout, not on the step options, and they also apply to a register
    // inside an index operand.
    layout.named_registers = true;
    EXPECT_EQ(lines_at(0x1000), "\tLD\t$5,$SY\r\n");
    EXPECT_EQ(lines_at(0x1002), "\tLD\t$5,(IX+$SZ)\r\n");
}

}  // namespace
