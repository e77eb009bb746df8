#include "app/step_labels.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

class StepLabelsTest : public ::testing::Test {
protected:
    StepLabelsTest() : ctx(console) { reset_label_store(ctx.labels); }

    void load(uint16_t start, const std::vector<uint8_t>& bytes)
    {
        ctx.image.start_address = start;
        for (uint8_t b : bytes) {
            append_image_byte(ctx.image, b);
        }
        ctx.image.end_address = static_cast<uint16_t>(start + bytes.size() - 1);
        ctx.image.read_limit = static_cast<uint16_t>(bytes.size());
    }

    // Takes the step at address (outside the word-wide area) and applies it.
    Step apply_at(uint16_t address, const StepOptions& options = StepOptions{})
    {
        const Cursor cursor{address, static_cast<uint16_t>(address - ctx.image.start_address)};
        const Step step = next_step(ctx.image, ctx.labels, cursor, options);
        apply_step_labels(ctx, step);
        return step;
    }

    const LabelEntry* label(const std::string& name) const
    {
        for (const LabelEntry& entry : ctx.labels.entries) {
            if (entry.name == name) {
                return &entry;
            }
        }
        return nullptr;
    }

    std::ostringstream console;
    RunContext ctx;
};

TEST_F(StepLabelsTest, TargetComesBeforeTheInnerLabelOfLo)
{
    // LD $5,$31,JR into the data area at 0x1080 (which moves the pending
    // start to the area's end), with a label inside the instruction: the
    // inner label, reported last, lowers it again.
    std::vector<uint8_t> bytes(0x100, 0xF8);
    bytes[0] = 0x02;
    bytes[1] = 0x85;
    bytes[2] = 0x7F;
    load(0x1000, bytes);
    add_data_area(ctx.labels, DataAreaKind::Bytes, 0x1080, 0x10, 0);
    add_symbol_label(ctx.labels, "INNER", "", 0x1001);
    ctx.options.label_offsets = true;
    ctx.labels.pending_start = 0xFFFF;
    apply_at(0x1000);
    EXPECT_EQ(ctx.labels.pending_start, 0x1001);
    EXPECT_NE(label("LBL1081"), nullptr);

    ctx.options.label_offsets = false;
    ctx.labels.pending_start = 0xFFFF;
    apply_at(0x1000);
    EXPECT_EQ(ctx.labels.pending_start, 0x108F);
}

TEST_F(StepLabelsTest, DataReferenceMakesALabelAndUsesIt)
{
    std::vector<uint8_t> bytes = {0xD1, 0x05, 0x20, 0x10, 0xD1, 0x05, 0x45, 0x30,
                                  0xD1, 0x05, 0x00, 0x30};
    bytes.resize(0x40, 0xF7);
    load(0x1000, bytes);
    add_data_area(ctx.labels, DataAreaKind::Words, 0x3040, 0x10, 2);
    add_symbol_label(ctx.labels, "TBL", "", 0x3040);
    add_symbol_label(ctx.labels, "FAR", "", 0x3000);
    ctx.labels.pending_start = 0xFFFF;

    apply_at(0x1000);
    ASSERT_NE(label("DAT1020"), nullptr);
    EXPECT_TRUE(label("DAT1020")->used);
    EXPECT_EQ(ctx.labels.pending_start, 0xFFFF);  // a data reference moves no start

    // Outside the image no label is made; the area's label, or the label at
    // the address, is used all the same.
    apply_at(0x1004);
    EXPECT_TRUE(label("TBL")->used);
    apply_at(0x1008);
    EXPECT_TRUE(label("FAR")->used);
}

TEST_F(StepLabelsTest, OnlyDecodedInstructionsReport)
{
    // CMP? $5,JR &H1007 then two zero bytes.
    load(0x1000, {0x1B, 0xA5, 0x05, 0x00, 0x00, 0xF8, 0xF8, 0xF8});
    StepOptions options;
    options.data_tail = 2;
    const Step stop = apply_at(0x1000, options);
    EXPECT_EQ(stop.stop, StopReason::UndefinedInstruction);
    EXPECT_NE(label("LBL1007"), nullptr);  // reported before the pass stopped

    const size_t labels_before = ctx.labels.entries.size();
    EXPECT_EQ(apply_at(0x1003, options).stop, StopReason::ZeroPair);
    EXPECT_EQ(ctx.labels.entries.size(), labels_before);
}

TEST_F(StepLabelsTest, FullLabelListWarnsOnceWhereTheLabelIsRefused)
{
    load(0x1000, {0x37, 0x00, 0x10, 0x37, 0x02, 0x10, 0xF7});
    add_named_label(ctx.labels, "START", 0x1000);
    ctx.labels.entries.set_capacity(ctx.labels.entries.size());
    apply_at(0x1003);  // to 0x1002
    EXPECT_EQ(console.str(), "Warning: No more labels can be added.\n");
    apply_at(0x1003);
    apply_at(0x1000);  // to an existing label: no refusal
    EXPECT_EQ(console.str(), "Warning: No more labels can be added.\n");
    EXPECT_EQ(ctx.labels.entries.size(), 1u);
}

}  // namespace
