/*
 * Tests the table that lists, for a label's address, the lines that refer to it. Each test records
 * references as pairs of source address and target, calls settle with the label store, and only
 * then reads the text. Settling decides which label a reference belongs to, so the labels and data
 * areas are in place before it.
 */
#include "disasm/cross_references.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Reference call(uint16_t target)
{
    return Reference{AutoLabelKind::Call, ReferenceForm::Branch, target};
}
Reference jump(uint16_t target, ReferenceForm form = ReferenceForm::Branch)
{
    return Reference{AutoLabelKind::Jump, form, target};
}
Reference data(uint16_t target)
{
    return Reference{AutoLabelKind::Data, ReferenceForm::DataValue, target};
}

class CrossReferencesTest : public ::testing::Test {
protected:
    void label(const char* name, uint16_t address)
    {
        // A fatal assertion here leaves only this helper; the calling test would carry on.
        ASSERT_EQ(add_symbol_label(labels, name, "", address), 0);
    }
    LabelStore labels;
    CrossReferences table;
};

TEST_F(CrossReferencesTest, KindsInTheirOrderWithAddressesAscendingAndOnceEach)
{
    label("L", 0x7000);
    table.record(0x7040, data(0x7000));
    table.record(0x7019, call(0x7000));
    table.record(0x7030, jump(0x7000, ReferenceForm::RelativeSuffix));
    table.record(0x7003, call(0x7000));
    table.record(0x7030, jump(0x7000));  // the same line twice in one kind
    table.record(0x7040, jump(0x7000));
    table.settle(labels);
    EXPECT_EQ(table.text_at(0x7000),
              "called from 7003 7019  jumped from 7030 7040  referred from 7040");
    EXPECT_EQ(table.text_at(0x7001), "");
}

// Eleven callers print eight addresses and 11 - 8 = +3, while exactly eight jumps print no count.
TEST_F(CrossReferencesTest, EightAddressesPerKindThenTheCountOfTheRest)
{
    label("L", 0x10);
    for (uint16_t from = 0x100; from < 0x100 + 11; ++from) {
        table.record(from, call(0x10));
    }
    for (uint16_t from = 0x200; from < 0x200 + 8; ++from) {
        table.record(from, jump(0x10));
    }
    table.settle(labels);
    EXPECT_EQ(table.text_at(0x10),
              "called from 0100 0101 0102 0103 0104 0105 0106 0107 +3  "
              "jumped from 0200 0201 0202 0203 0204 0205 0206 0207");
}

TEST_F(CrossReferencesTest, ReferencesGoToTheLabelThatNamesThem)
{
    // A data value and a ",JR" target inside an area name the area's label;
    // a branch there, and anything that no label names, is dropped.
    ASSERT_EQ(add_data_area(labels, DataAreaKind::Words, 0x1000, 0x10, 2), 0);
    label("TBL", 0x1000);
    ASSERT_EQ(add_data_area(labels, DataAreaKind::Bytes, 0x2000, 0x10, 0), 0);
    // 0x1005 lies in the area 0x1000 to 0x100F, so this reference is listed at TBL's address,
    // 0x1000.
    table.record(0x7000, data(0x1005));
    table.record(0x7004, jump(0x1003, ReferenceForm::RelativeSuffix));
    table.record(0x7008, jump(0x1003));
    table.record(0x700C, data(0x2004));  // an area without a label
    table.record(0x7010, call(0x3000));
    table.settle(labels);
    EXPECT_EQ(table.text_at(0x1000), "jumped from 7004  referred from 7000");
    EXPECT_EQ(table.text_at(0x1003), "");
    EXPECT_EQ(table.text_at(0x2000), "");
    EXPECT_EQ(table.text_at(0x3000), "");
}

TEST_F(CrossReferencesTest, ClearStartsAfreshAndTheCommentComesFirst)
{
    label("L", 0x10);
    table.record(0x20, call(0x10));
    // The call from 0020 must not survive into the settled text.
    table.clear();
    table.record(0x30, jump(0x10));
    table.settle(labels);
    EXPECT_EQ(with_cross_references("entry", &table, 0x10), "entry  jumped from 0030");
    // The two separating blanks appear only when there is a comment to separate; a null table
    // returns the comment unchanged.
    EXPECT_EQ(with_cross_references("", &table, 0x10), "jumped from 0030");
    EXPECT_EQ(with_cross_references("entry", &table, 0x11), "entry");
    EXPECT_EQ(with_cross_references("entry", nullptr, 0x10), "entry");
}

}  // namespace
