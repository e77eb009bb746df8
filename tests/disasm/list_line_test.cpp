/*
 * Fills the fields of a ListLine with non-zero numbers and non-empty texts, clears it, and checks
 * that each is back to zero or empty, since a value left over would show up here.
 */
#include "disasm/list_line.h"

#include <gtest/gtest.h>

TEST(ListLine, ClearEmptiesEveryField)
{
    ListLine line;
    line.address = 0x1234;
    line.byte_count = 3;
    for (auto& b : line.bytes)
        b = 0xAA;
    line.label = "LBL1234";
    line.mnemonic = "LD";
    for (auto& op : line.operand)
        op = ",$1";
    line.comment = "note";

    clear_list_line(line);

    EXPECT_EQ(line.address, 0);
    EXPECT_EQ(line.byte_count, 0);
    for (auto b : line.bytes)
        EXPECT_EQ(b, 0);
    EXPECT_TRUE(line.label.empty());
    EXPECT_TRUE(line.mnemonic.empty());
    for (const auto& op : line.operand)
        EXPECT_TRUE(op.empty());
    EXPECT_TRUE(line.comment.empty());
}
