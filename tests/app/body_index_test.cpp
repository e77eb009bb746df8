#include "app/body_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Piece = LabelPlace::Piece;

class BodyIndexTest : public ::testing::Test {
protected:
    BodyIndexTest() { reset_label_store(labels); }

    void start_with_labels(const std::vector<uint16_t>& addresses)
    {
        for (const uint16_t address : addresses) {
            ASSERT_EQ(add_named_label(labels, "L" + std::to_string(address), address), 0);
        }
        index.start(labels);
    }

    LabelStore labels;
    BodyIndex index;
};

struct Expected {
    uint16_t address;
    Piece piece;
    uint16_t base;  // Instruction: the line's address; Data: the label line's, when flag
    bool flag;      // Instruction: labelled; Data: has_base
};

void expect_places(const BodyIndex& index, const std::vector<Expected>& expected)
{
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.address);
        const LabelPlace place = index.place_of(e.address);
        EXPECT_EQ(place.piece, e.piece);
        if (e.piece == Piece::Instruction) {
            EXPECT_EQ(place.base, e.base);
            EXPECT_EQ(place.labelled, e.flag);
        } else if (e.piece == Piece::Data) {
            EXPECT_EQ(place.has_base, e.flag);
            if (e.flag) {
                EXPECT_EQ(place.base, e.base);
            }
        }
    }
}

TEST_F(BodyIndexTest, InstructionPiecesKeepTheFirstLineThatCoversEachLabel)
{
    // Labels on both sides of the wrap and in two words of the bit set.
    start_with_labels({0xFFFE, 0xFFFF, 0x0000, 0x0001, 0x0040, 0x0041, 0x0090});
    index.note_piece(0xFFFE, 4, true, false);   // wraps past 0xFFFF
    index.note_piece(0x003F, 3, false, false);  // crosses a word of the set
    index.note_piece(0x0041, 2, true, false);   // 0x0041 was covered already
    index.finish();
    expect_places(index, {
        {0xFFFE, Piece::Instruction, 0xFFFE, true},
        {0xFFFF, Piece::Instruction, 0xFFFE, true},
        {0x0000, Piece::Instruction, 0xFFFE, true},
        {0x0001, Piece::Instruction, 0xFFFE, true},
        {0x0040, Piece::Instruction, 0x003F, false},
        {0x0041, Piece::Instruction, 0x003F, false},
        {0x0090, Piece::None, 0, false},
        {0x0050, Piece::None, 0, false},  // no label there
    });
}

TEST_F(BodyIndexTest, DataPiecesTakeTheLatestLabelLineAtOrBelow)
{
    start_with_labels({0x10, 0x12, 0x14, 0x16, 0x20, 0x22, 0x30, 0x32, 0xFFFF, 0x0002});
    index.note_label_line(0x10);
    index.note_label_line(0x14);
    index.note_piece(0x10, 8, false, true);
    index.note_piece(0x12, 2, true, false);  // later pieces change no first cover
    // A piece whose start another covered first: its walk skips that start.
    index.note_label_line(0x20);
    index.note_piece(0x20, 1, false, true);
    index.note_piece(0x20, 4, false, true);
    // A label line written after the piece still counts.
    index.note_piece(0x30, 4, false, true);
    index.note_label_line(0x30);
    // Across the wrap, in the order the piece covers its addresses.
    index.note_label_line(0xFFFF);
    index.note_piece(0xFFFF, 4, false, true);
    index.finish();
    expect_places(index, {
        {0x10, Piece::Data, 0x10, true},
        {0x12, Piece::Data, 0x10, true},
        {0x14, Piece::Data, 0x14, true},
        {0x16, Piece::Data, 0x14, true},
        {0x20, Piece::Data, 0x20, true},
        {0x22, Piece::Data, 0, false},
        {0x32, Piece::Data, 0x30, true},
        {0x0002, Piece::Data, 0xFFFF, true},
    });
    EXPECT_TRUE(index.label_line_at(0x14));
    EXPECT_FALSE(index.label_line_at(0x12));
}

TEST_F(BodyIndexTest, ALabelIsSettledByTheFirstDataPieceOnly)
{
    // The second piece runs over the first one's end and meets a label that
    // the first settled to address 1, which equals the second's ordinal.
    start_with_labels({0x0001, 0x0002, 0x0004});
    index.note_label_line(0x0001);
    index.note_piece(0x0000, 4, false, true);
    index.note_piece(0x0002, 4, false, true);
    index.finish();
    expect_places(index, {
        {0x0002, Piece::Data, 0x0001, true},
        {0x0004, Piece::Data, 0, false},
    });
}

TEST_F(BodyIndexTest, APieceOfTheWholeAddressSpaceCoversEveryLabelOnce)
{
    start_with_labels({0x8000, 0x0000, 0xFFFF});
    index.note_label_line(0x8000);
    index.note_piece(0x8000, 0x20000, false, true);  // more than the space: taken as 65536
    index.finish();
    expect_places(index, {
        {0x8000, Piece::Data, 0x8000, true},
        {0xFFFF, Piece::Data, 0x8000, true},
        {0x0000, Piece::Data, 0x8000, true},
    });
}

}  // namespace
