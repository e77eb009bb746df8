#include "disasm/decode_step.h"

#include <gtest/gtest.h>

#include <vector>

#include "disasm/opcode_map.h"
#include "support/image_fixture.h"

namespace {

class DecodeStepTest : public ::testing::Test {
protected:
    DecodeStepTest() { reset_label_store(labels); }

    Step step_at(uint16_t address, uint16_t offset)
    {
        return next_step(image, labels, Cursor{address, offset}, options);
    }
    Step first_step() { return step_at(image.start_address, 0); }

    WorkImage image;
    LabelStore labels;
    StepOptions options;
};

void expect_cursor(const Cursor& cursor, uint16_t address, uint16_t offset)
{
    EXPECT_EQ(cursor.address, address);
    EXPECT_EQ(cursor.offset, offset);
}

TEST_F(DecodeStepTest, InstructionTakesItsLengthAndReportsItsReferences)
{
    image = image_of(0x1000, {0x30, 0x34, 0x12, 0xF8, 0xF7});
    Step step = first_step();
    EXPECT_EQ(step.kind, StepKind::Instruction);
    EXPECT_FALSE(step.ends_pass);
    EXPECT_EQ(step.length, 3u);
    EXPECT_EQ(step.shown, 3);
    EXPECT_EQ(step.bytes[0], 0x30);
    EXPECT_EQ(step.bytes[3], 0xF8);  // the fetch reads four bytes
    expect_cursor(step.next, 0x1003, 3);
    ASSERT_EQ(step.instruction.reference_count, 1);
    EXPECT_EQ(step.instruction.references[0].target, 0x1234);
    EXPECT_EQ(step.instruction.references[0].kind, AutoLabelKind::Jump);

    // The last piece of the image ends the pass.
    step = step_at(0x1004, 4);
    EXPECT_EQ(step.kind, StepKind::Instruction);
    EXPECT_TRUE(step.ends_pass);
    expect_cursor(step.next, 0x1005, 5);
}

TEST_F(DecodeStepTest, InstructionRunningPastTheImageIsCut)
{
    // 02 at the last byte: LD with a ",JR" byte needs four bytes, one is there.
    image = image_of(0x1000, {0xF8, 0xF8, 0xF8, 0x02});
    Step step = step_at(0x1003, 3);
    EXPECT_EQ(step.kind, StepKind::CutPiece);
    EXPECT_EQ(step.shown, 1);
    EXPECT_EQ(step.bytes[0], 0x02);
    EXPECT_EQ(step.bytes[1], 0x00);
    EXPECT_EQ(step.instruction.reference_count, 0);
    EXPECT_TRUE(step.ends_pass);
    expect_cursor(step.next, 0x1004, 4);

    // Past the read limit nothing is left: the pass stops there.
    step = step_at(0x1004, 4);
    EXPECT_EQ(step.kind, StepKind::Stop);
    EXPECT_EQ(step.stop, StopReason::ImageEnd);
    expect_cursor(step.next, 0x1004, 4);
}

TEST_F(DecodeStepTest, TwoZeroBytesStopTheCodeOnlyWithADataTail)
{
    image = image_of(0x1000, {0x00, 0x00, 0xF8});
    EXPECT_EQ(first_step().kind, StepKind::Instruction);  // ADC $0,$31
    EXPECT_EQ(first_step().length, 2u);

    options.data_tail = 1;
    const Step step = first_step();
    EXPECT_EQ(step.kind, StepKind::Stop);
    EXPECT_EQ(step.stop, StopReason::ZeroPair);
    EXPECT_TRUE(step.ends_pass);
    expect_cursor(step.next, 0x1000, 0);

    // A zero byte at the very end is no pair.
    image = image_of(0x1000, {0xF8, 0x00});
    EXPECT_EQ(step_at(0x1001, 1).kind, StepKind::CutPiece);
}

TEST_F(DecodeStepTest, UndefinedInstructionStopsWithD1AndKeepsWhatWasDecoded)
{
    image = image_of(0x1000, {0x1B, 0xA5, 0x05, 0xF8});  // CMP? $5,JR with a displacement
    options.data_tail = 1;
    EXPECT_EQ(first_step().kind, StepKind::Instruction);

    options.data_tail = 2;
    const Step step = first_step();
    EXPECT_EQ(step.kind, StepKind::Stop);
    EXPECT_EQ(step.stop, StopReason::UndefinedInstruction);
    EXPECT_TRUE(has_question_mark(step.instruction.mnemonic));
    ASSERT_EQ(step.instruction.reference_count, 1);  // the ",JR" target is still reported
    EXPECT_EQ(step.instruction.references[0].target, 0x1007);
    expect_cursor(step.next, 0x1000, 0);
}

TEST_F(DecodeStepTest, DataAreaPieceIsTheRestOfTheAreaCutAtTheImageEnd)
{
    image = image_of(0x1000, std::vector<uint8_t>(0x20, 0xF8));
    add_data_area(labels, DataAreaKind::Bytes, 0x1004, 8, 0);
    add_data_area(labels, DataAreaKind::Bytes, 0x1018, 0x20, 0);

    Step step = step_at(0x1006, 6);  // starting inside the area
    EXPECT_EQ(step.kind, StepKind::DataPiece);
    EXPECT_EQ(step.length, 6u);
    expect_cursor(step.next, 0x100C, 12);
    EXPECT_FALSE(step.ends_pass);

    step = step_at(0x1018, 0x18);  // reaching past the image
    EXPECT_EQ(step.kind, StepKind::DataPiece);
    EXPECT_EQ(step.length, 8u);
    EXPECT_TRUE(step.ends_pass);
}

TEST_F(DecodeStepTest, AddressFFFFIsNeverDecoded)
{
    image = image_of(0xFFF8, std::vector<uint8_t>(8, 0xF8));
    Step step = step_at(0xFFFE, 6);
    EXPECT_TRUE(step.ends_pass);
    expect_cursor(step.next, 0xFFFF, 7);

    // A piece that would end past 0xFFFF ends the pass too.
    image = image_of(0xFFF8, {0xF8, 0xF8, 0xF8, 0xF8, 0xF8, 0x30, 0x00, 0x10});
    step = step_at(0xFFFD, 5);
    EXPECT_EQ(step.kind, StepKind::Instruction);
    EXPECT_TRUE(step.ends_pass);
    expect_cursor(step.next, 0x0000, 8);
}

TEST_F(DecodeStepTest, WordWideAreaTakesTwoBytesPerAddress)
{
    image = image_of(0x0000, {0x02, 0x05, 0x30, 0x34, 0x00, 0x12, 0xF8, 0x00, 0x02, 0x85});
    options.word_area_end = 0xFFFF;
    options.word_area_last = 4;

    Step step = first_step();  // LD $5,$31: one word
    EXPECT_TRUE(step.word_area);
    EXPECT_EQ(step.length, 2u);
    expect_cursor(step.next, 0x0001, 2);

    step = step_at(0x0001, 2);  // JP &H1234: two words, the byte 00 skipped
    EXPECT_EQ(step.length, 4u);
    EXPECT_EQ(step.shown, 4);
    EXPECT_EQ(step.instruction.references[0].target, 0x1234);
    expect_cursor(step.next, 0x0003, 6);

    step = step_at(0x0003, 6);  // NOP shows both bytes of its word
    EXPECT_EQ(step.shown, 2);
    expect_cursor(step.next, 0x0004, 8);
    EXPECT_FALSE(step.ends_pass);

    // LD with a ",JR" byte needs two words; one is there: the word is cut,
    // takes its whole word and shows its two bytes.
    step = step_at(0x0004, 8);
    EXPECT_EQ(step.kind, StepKind::CutPiece);
    EXPECT_EQ(step.shown, 2);
    EXPECT_EQ(step.length, 2u);
    EXPECT_TRUE(step.ends_pass);  // past word_area_last
}

TEST_F(DecodeStepTest, CallTargetInsideAnInstructionCutsItWithM)
{
    image = image_of(0x1000, {0x70, 0x05, 0x10, 0xF8, 0xF8, 0xF8});
    add_symbol_label(labels, "MDL1001", "", 0x1001);
    options.split_at_call_labels = true;
    Step step = first_step();
    EXPECT_EQ(step.kind, StepKind::Instruction);
    EXPECT_EQ(step.kept, 1);
    EXPECT_EQ(step.shown, 1);
    expect_cursor(step.next, 0x1001, 1);
    EXPECT_EQ(step.instruction.references[0].target, 0x1005);  // still reported

    // A jump label inside does not cut, nor does a call label at the start.
    reset_label_store(labels);
    add_symbol_label(labels, "LBL1001", "", 0x1001);
    add_symbol_label(labels, "MDL1000", "", 0x1000);
    EXPECT_EQ(first_step().kept, 0);
    EXPECT_EQ(first_step().length, 3u);
}

TEST_F(DecodeStepTest, FirstInnerLabelLooksStrictlyInside)
{
    add_symbol_label(labels, "A", "", 0x1000);
    add_symbol_label(labels, "B", "", 0x1003);
    add_symbol_label(labels, "C", "", 0xFFFF);
    EXPECT_EQ(first_inner_label(labels, 0x1000, 3), -1);
    EXPECT_EQ(first_inner_label(labels, 0x1000, 4), 0x1003);
    EXPECT_EQ(first_inner_label(labels, 0x1001, 4), 0x1003);
    EXPECT_EQ(first_inner_label(labels, 0xFFFE, 4), 0xFFFF);
    EXPECT_EQ(first_inner_label(labels, 0xFFFF, 4), -1);  // no wrap past 0xFFFF
}

}  // namespace

// Skipping stops exactly at the first step that is not a plain
// instruction: one with references, a data piece, a cut or stop, or the
// step that ends the pass. Random images, with and without a data area,
// at random places and near the end of memory and of the read limit.
TEST_F(DecodeStepTest, SkippingPlainInstructionsStopsWhereStepsWouldMatter)
{
    options.operands = false;
    uint32_t seed = 61700;
    const auto next_random = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int round = 0; round < 300; ++round) {
        const uint16_t start = round % 3 == 0 ? static_cast<uint16_t>(0x10000 - 64 - round % 7)
                                              : static_cast<uint16_t>(next_random() * 2);
        std::vector<uint8_t> bytes(1 + next_random() % 64);
        for (uint8_t& b : bytes) {
            b = static_cast<uint8_t>(next_random());
        }
        image = image_of(start, bytes);
        if (round % 4 == 1) {
            image.read_limit = static_cast<uint16_t>(bytes.size() - next_random() % 4);
        }
        reset_label_store(labels);
        if (round % 2 == 1) {
            add_data_area(labels, DataAreaKind::Bytes,
                          static_cast<uint16_t>(start + next_random() % bytes.size()), 3, 0);
        }
        Cursor cursor{start, 0};
        for (;;) {
            const Cursor skipped = skip_plain_instructions(image, labels, cursor, options);
            // The read limit lets four bytes be fetched (0 stands for 65536).
            const auto four_fetched = [this](uint16_t offset) {
                return static_cast<uint16_t>(image.read_limit - 4) > offset ||
                       static_cast<uint16_t>(image.read_limit - offset) == 4;
            };
            Step step = next_step(image, labels, cursor, options);
            while (step.kind == StepKind::Instruction && !step.ends_pass &&
                   step.instruction.reference_count == 0 &&
                   size_t{step.at.offset} + 4 <= image.size() && four_fetched(step.at.offset)) {
                step = next_step(image, labels, step.next, options);
            }
            ASSERT_EQ(skipped.address, step.at.address) << round;
            ASSERT_EQ(skipped.offset, step.at.offset) << round;
            if (step.ends_pass) {
                break;
            }
            cursor = step.next;
        }
    }
}
