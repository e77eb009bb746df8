/*
 * Checks that the address lookup of DataAreaList gives the earliest appended area covering an
 * address. The first test compares it with a plain scan over all 65536 addresses after each
 * append. The second makes the list long enough for wide index slots, then clears and reuses it.
 */
#include "symbols/data_area_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The first area in list order that contains the address, as a plain scan.
int scan_first(const std::vector<DataArea>& areas, uint32_t address)
{
    for (size_t i = 0; i < areas.size(); ++i) {
        // The end is computed in 32 bits: 0xFF00 + 0x100 gives 0x10000 and does not wrap to 0, so
        // address 0xFFFF is inside. An area of length 0 contains nothing.
        if (areas[i].start <= address && address < uint32_t{areas[i].start} + areas[i].length) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void expect_index_matches_scan(const DataAreaList& list, const std::vector<DataArea>& areas)
{
    // The counter is wider than an address; a 16-bit one would wrap and the loop would not end.
    for (uint32_t address = 0; address < 65536; ++address) {
        const DataArea* found = list.first_containing(static_cast<uint16_t>(address));
        const int expected = scan_first(areas, address);
        if (expected < 0) {
            ASSERT_EQ(found, nullptr) << address;
        } else {
            // Comparing pointers, not contents, tells the first of several equal areas from its
            // repeats.
            ASSERT_EQ(found, &list[static_cast<size_t>(expected)]) << address;
        }
    }
}

}  // namespace

// Areas that enclose, overlap and repeat earlier ones, across word
// boundaries of the index and up to the top of memory.
TEST(DataAreaList, FirstContainingIsTheFirstAreaInListOrder)
{
    const std::vector<DataArea> areas = {
        {DataAreaKind::Bytes, 0x0100, 0x10, 0},   {DataAreaKind::Words, 0x00F0, 0x40, 2},
        {DataAreaKind::Bits, 0x0000, 0x1000, 1},  {DataAreaKind::String, 0x003F, 1, 0},
        {DataAreaKind::Bytes, 0xFFC1, 0x3F, 0},   {DataAreaKind::Bytes, 0xFF00, 0x100, 0},
        {DataAreaKind::Bytes, 0x8000, 0, 0},      {DataAreaKind::Bytes, 0x7FFF, 0x8000, 0},
        {DataAreaKind::Bytes, 0x0000, 65536, 0},
    };
    DataAreaList list;
    std::vector<DataArea> added;
    for (const DataArea& area : areas) {
        ASSERT_TRUE(list.append(area));
        added.push_back(area);
        // Checked after each append, so an area that wrongly takes addresses from an earlier one
        // shows at once.
        expect_index_matches_scan(list, added);
    }
}

// Past 65 534 areas the numbers no longer fit the narrow slots.
TEST(DataAreaList, ManyAreasStillFindTheirAddresses)
{
    DataAreaList list;
    for (int i = 0; i < 70000; ++i) {
        // Areas of length 0 raise the entry numbers without covering 0x2000, so the next two areas
        // become numbers 70000 and 70001.
        ASSERT_TRUE(list.append(DataArea{DataAreaKind::Bytes, 0x2000, 0, 0}));
    }
    ASSERT_TRUE(list.append(DataArea{DataAreaKind::Words, 0x2000, 0x20, 2}));
    // Covers 0x1FF0 to 0x20EF. Inside 0x2000 to 0x201F the area before it still wins.
    ASSERT_TRUE(list.append(DataArea{DataAreaKind::Bits, 0x1FF0, 0x100, 1}));
    EXPECT_EQ(list.first_containing(0x2000), &list[70000]);
    EXPECT_EQ(list.first_containing(0x201F), &list[70000]);
    EXPECT_EQ(list.first_containing(0x2020), &list[70001]);
    EXPECT_EQ(list.first_containing(0x1FF0), &list[70001]);
    EXPECT_EQ(list.first_containing(0x20F0), nullptr);
    list.clear();
    EXPECT_EQ(list.first_containing(0x2000), nullptr);
    ASSERT_TRUE(list.append(DataArea{DataAreaKind::Bytes, 0x10, 1, 0}));
    EXPECT_EQ(list.first_containing(0x10), &list[0]);
}
