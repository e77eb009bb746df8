/*
 * Checks the label store two ways: fixed cases with hand-worked results, then long random runs
 * against a plain model. The fixture resets one store before each test and feeds it generated,
 * symbol and named labels and data areas, then looks them up by address, by name or as an offset
 * into an area. The lists keep the order of addition, and where several entries share an address
 * or a name the lookups must answer with the earliest. The random test gives each operation to the
 * store and to LinearModel, which walks its lists from the head, and compares results,
 * pending_start and finally the entries. The last test fills the address space with labels and
 * overlapping areas.
 */
#include "symbols/labels.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>
#include <vector>
#include <sstream>

#include "disasm/decode_step.h"

namespace {

// Both bounds are inclusive, hence the + 1: 0x1000 to 0x1FFF gives 0x1000 bytes, and 0x0000 to
// 0xFFFF gives 65536, more than 16 bits can count. start must not be above end, or the unsigned
// subtraction wraps to a huge size.
WorkImage image_spanning(uint16_t start, uint16_t end)
{
    WorkImage image;
    image.start_address = start;
    image.end_address = end;
    image.bytes.resize(uint32_t{end} - start + 1);
    return image;
}

struct LabelsTest : ::testing::Test {
    LabelStore store;
    WorkImage image = image_spanning(0x1000, 0x1FFF);
    std::ostringstream console;

    void SetUp() override { reset_label_store(store); }

    // Passes on the code alone: 0 when a label is made, 16 when the address already has one, and
    // 21 when the label is refused. The same 21 stands for an address outside the image, disabled
    // labels and a full list, so tests that must tell these apart read the whole result.
    uint16_t add_auto(AutoLabelKind kind, uint16_t address)
    {
        return add_auto_label(store, image, kind, address).code;
    }
    // Looks the label up through use_label_at, so it also sets the label's used flag. A check that
    // a label is still unused has to come before this call.
    std::string name_at(uint16_t address)
    {
        const LabelEntry* label = use_label_at(store, address);
        return label != nullptr ? std::string(label->name) : "<none>";
    }
    std::string area_name(uint16_t address)
    {
        std::string text = "<none>";
        name_in_area(store, address, text);
        return text;
    }
    // The address of the first label called name, or -1 when none is.
    int32_t address_named(std::string_view name) const
    {
        const LabelEntry* label = label_named(store, name);
        // The return type is wider than an address, so -1 cannot be mistaken for 0xFFFF, which
        // comes back as 65535.
        return label != nullptr ? label->address : -1;
    }
    std::string comment_named(std::string_view name) const
    {
        const LabelEntry* label = label_named(store, name);
        return label != nullptr ? std::string(label->comment()) : "<none>";
    }
};

// A generated name is a three-letter prefix for the kind plus the address as four uppercase hex
// digits, so a call to 0x10AB gives MDL10AB. The entries stand in the order they were added, with
// no comment and not yet used.
TEST_F(LabelsTest, GeneratedLabelsAreNamedByKindAndCounted)
{
    EXPECT_EQ(add_auto(AutoLabelKind::Jump, 0x1234), 0);
    EXPECT_EQ(add_auto(AutoLabelKind::Call, 0x10AB), 0);
    EXPECT_EQ(add_auto(AutoLabelKind::Data, 0x1FFF), 0);
    ASSERT_EQ(store.entries.size(), 3u);
    EXPECT_EQ(store.entries[0].name, "LBL1234");
    EXPECT_EQ(store.entries[1].name, "MDL10AB");
    EXPECT_EQ(store.entries[2].name, "DAT1FFF");
    EXPECT_EQ(store.entries[2].comment(), "");
    EXPECT_FALSE(store.entries[0].used);
    EXPECT_EQ(console.str(), "");
}

// A call to an address that already has a label swaps a leading LBL for MDL and keeps the rest of
// the name, whether it was generated or given: LBLX becomes MDLX. The code is 16 whether or not
// the name changes. LB is too short to hold the prefix and stays as it is.
TEST_F(LabelsTest, SecondReferenceRenamesJumpLabelOnlyForCalls)
{
    struct Case {
        const char* first_name;  // symbol name, or nullptr for a generated jump label
        AutoLabelKind first_kind;
        AutoLabelKind second_kind;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, AutoLabelKind::Jump, AutoLabelKind::Call, "MDL1234"},
        {nullptr, AutoLabelKind::Jump, AutoLabelKind::Data, "LBL1234"},
        {nullptr, AutoLabelKind::Call, AutoLabelKind::Jump, "MDL1234"},
        {nullptr, AutoLabelKind::Data, AutoLabelKind::Call, "DAT1234"},
        {"LBLX", AutoLabelKind::Jump, AutoLabelKind::Call, "MDLX"},
        {"LB", AutoLabelKind::Jump, AutoLabelKind::Call, "LB"},
    };
    for (const Case& c : cases) {
        // Each row uses address 0x1234 again, so without a reset the first label of the next row
        // would be reported as a duplicate.
        reset_label_store(store);
        if (c.first_name != nullptr) {
            ASSERT_EQ(add_symbol_label(store, c.first_name, "", 0x1234), 0);
        } else {
            ASSERT_EQ(add_auto(c.first_kind, 0x1234), 0);
        }
        EXPECT_EQ(add_auto(c.second_kind, 0x1234), 16);
        ASSERT_EQ(store.entries.size(), 1u);
        EXPECT_EQ(store.entries[0].name, c.expected);
        // The new name is found by name, the old one no longer.
        EXPECT_EQ(address_named(c.expected), 0x1234);
        if (std::string(c.expected) == "MDLX") {
            EXPECT_EQ(address_named("LBLX"), -1);
        }
    }
}

// Renaming has to move an entry between names without losing its place in the list. If a renamed
// entry were simply put last among the holders of its new name, the lookup of MDL1300 after the
// second rename would still give 0x1300.
TEST_F(LabelsTest, RenamesKeepNameLookupsInListOrder)
{
    // A symbol name equal to a generated one, given to another address.
    ASSERT_EQ(add_symbol_label(store, "LBL1300", "sym", 0x1500), 0);
    // Generated labels are refused by address and not by name, so a second LBL1300 is accepted
    // beside the symbol of that name.
    ASSERT_EQ(add_auto(AutoLabelKind::Jump, 0x1300), 0);
    ASSERT_EQ(add_auto(AutoLabelKind::Call, 0x1300), 16);
    EXPECT_EQ(store.entries[1].name, "MDL1300");
    EXPECT_EQ(address_named("MDL1300"), 0x1300);
    EXPECT_EQ(comment_named("LBL1300"), "sym");
    // The earlier entry takes the same new name later; it wins by list order.
    ASSERT_EQ(add_auto(AutoLabelKind::Call, 0x1500), 16);
    EXPECT_EQ(store.entries[0].name, "MDL1300");
    EXPECT_EQ(address_named("MDL1300"), 0x1500);
    EXPECT_EQ(address_named("LBL1300"), -1);
    // Both entries have given up LBL1300 by now, so a symbol may take that name again, while
    // MDL1300 is still held and refused.
    EXPECT_EQ(add_symbol_label(store, "LBL1300", "", 0x1600), 0);
    EXPECT_EQ(add_symbol_label(store, "MDL1300", "", 0x1600), 16);
}

TEST_F(LabelsTest, ImageRangeAndDisabledLabels)
{
    // A value inside the image makes any movement visible: the two refused addresses lie one below
    // the start and one above the end. 0x1FFF is then accepted but is higher than 0x1800, so only
    // 0x1000 lowers the value.
    store.pending_start = 0x1800;
    EXPECT_EQ(add_auto(AutoLabelKind::Jump, 0x0FFF), 21);
    EXPECT_EQ(add_auto(AutoLabelKind::Jump, 0x2000), 21);
    EXPECT_EQ(store.pending_start, 0x1800);  // refused before pending_start moves
    EXPECT_EQ(add_auto(AutoLabelKind::Jump, 0x1FFF), 0);
    EXPECT_EQ(add_auto(AutoLabelKind::Jump, 0x1000), 0);
    EXPECT_EQ(store.pending_start, 0x1000);

    reset_label_store(store);
    EXPECT_EQ(store.pending_start, 0xFFFF);
    store.auto_labels_enabled = false;
    // The code is the same 21 as for an address outside the image; the difference shows in
    // pending_start, which drops here from 0xFFFF to 0x1500.
    EXPECT_EQ(add_auto(AutoLabelKind::Jump, 0x1500), 21);
    EXPECT_EQ(store.pending_start, 0x1500);  // moved although no label is made
    EXPECT_TRUE(store.entries.empty());
    // Named labels ignore both the switch and the image range.
    EXPECT_EQ(add_named_label(store, "START", 0x0010), 0);
    // The address is new but the name is taken, and for named labels the name alone decides.
    EXPECT_EQ(add_named_label(store, "START", 0x0020), 16);
}

// Jump and call references outside any area can only lower pending_start, while a reference into
// an area sets it outright to the area's last address. Data references leave it alone. The steps
// build on one another, so each expected value depends on the one before.
TEST_F(LabelsTest, PendingStartFollowsCodeReferences)
{
    ASSERT_EQ(add_data_area(store, DataAreaKind::Bytes, 0x1400, 0x20, 0), 0);
    ASSERT_EQ(add_data_area(store, DataAreaKind::Bytes, 0x1FF0, 0x20, 0), 0);  // past end_address
    store.pending_start = 0x1800;
    add_auto(AutoLabelKind::Data, 0x1100);
    EXPECT_EQ(store.pending_start, 0x1800);
    add_auto(AutoLabelKind::Jump, 0x1300);
    EXPECT_EQ(store.pending_start, 0x1300);
    add_auto(AutoLabelKind::Jump, 0x1700);
    EXPECT_EQ(store.pending_start, 0x1300);
    // Into an area: its last address, even when that is higher.
    add_auto(AutoLabelKind::Call, 0x1405);
    // The last address is start + length - 1, here 0x1400 + 0x20 - 1 = 0x141F, which is above the
    // 0x1300 held before.
    EXPECT_EQ(store.pending_start, 0x141F);
    // A duplicate reference still moves it.
    add_auto(AutoLabelKind::Jump, 0x1300);
    EXPECT_EQ(store.pending_start, 0x1300);
    // An area whose end lies past end_address leaves it alone.
    add_auto(AutoLabelKind::Jump, 0x1FF5);
    // The area's last address is 0x1FF0 + 0x20 - 1 = 0x200F, beyond the image end at 0x1FFF.
    EXPECT_EQ(store.pending_start, 0x1300);
}

TEST_F(LabelsTest, CapacityRefusalWarnsOncePerProcess)
{
    // Generated, symbol and named labels all draw on this one limit, so the first two additions
    // fill the list for every kind.
    store.entries.set_capacity(2);
    EXPECT_EQ(add_auto(AutoLabelKind::Jump, 0x1001), 0);
    EXPECT_EQ(add_symbol_label(store, "A", "", 0x1002), 0);
    EXPECT_EQ(add_auto(AutoLabelKind::Jump, 0x1003), 21);
    EXPECT_EQ(add_auto(AutoLabelKind::Call, 0x1004), 21);
    EXPECT_EQ(add_symbol_label(store, "B", "", 0x1005), 21);
    EXPECT_EQ(add_named_label(store, "C", 0x1006), 21);
    // The duplicate check comes before the check for room, so a full list still answers 16 for an
    // address it knows.
    EXPECT_EQ(add_auto(AutoLabelKind::Jump, 0x1001), 16);  // duplicates still report 16
    EXPECT_EQ(store.entries.size(), 2u);
    reset_label_store(store);
    store.entries.set_capacity(0);
    EXPECT_EQ(add_auto(AutoLabelKind::Jump, 0x1003), 21);
}

// out_of_room is what separates the causes of code 21: it is true only when the list is full and
// nothing else stops the label. With the list full, an address outside the image and disabled
// labels both still give false, so those checks must come first.
TEST_F(LabelsTest, QuietFormReportsEveryRefusalForWantOfRoom)
{
    store.entries.set_capacity(1);
    const auto add = [&](AutoLabelKind kind, uint16_t address) {
        const AutoLabelResult result = add_auto_label(store, image, kind, address);
        return std::make_pair(result.code, result.out_of_room);
    };
    // The braces give the expected code the type uint16_t, so that both pairs have the same type
    // and can be compared.
    EXPECT_EQ(add(AutoLabelKind::Jump, 0x1001), std::make_pair(uint16_t{0}, false));
    EXPECT_EQ(add(AutoLabelKind::Jump, 0x1002), std::make_pair(uint16_t{21}, true));
    EXPECT_EQ(add(AutoLabelKind::Data, 0x1003), std::make_pair(uint16_t{21}, true));
    EXPECT_EQ(add(AutoLabelKind::Call, 0x1001), std::make_pair(uint16_t{16}, false));
    EXPECT_EQ(add(AutoLabelKind::Jump, 0x2000), std::make_pair(uint16_t{21}, false));
    store.auto_labels_enabled = false;
    EXPECT_EQ(add(AutoLabelKind::Jump, 0x1004), std::make_pair(uint16_t{21}, false));
    EXPECT_EQ(store.entries.size(), 1u);
    // The call to 0x1001 was answered with 16 but still renamed the label, since a rename needs no
    // room.
    EXPECT_EQ(store.entries[0].name, "MDL1001");
    EXPECT_FALSE(store.out_of_memory_warned);
}

// Where a generated name repeats one given to another address, the label
// found by address shows the comment of the first label of that name.
TEST_F(LabelsTest, ShownCommentIsThatOfTheFirstLabelOfTheName)
{
    ASSERT_EQ(add_symbol_label(store, "TBL", "table", 0x1800), 0);
    // This pointer is used again after four more labels are added, so the test relies on entries
    // staying where they are while the list grows.
    const LabelEntry* table = use_label_at(store, 0x1800);
    ASSERT_NE(table, nullptr);
    // Comparing the data pointers proves more than equal text: the result must be a view of the
    // entry's own stored comment, not of a copy.
    EXPECT_EQ(shown_comment(store, *table).data(), table->comment().data());

    ASSERT_EQ(add_symbol_label(store, "LBL1300", "given", 0x1500), 0);
    ASSERT_EQ(add_auto(AutoLabelKind::Jump, 0x1300), 0);
    ASSERT_EQ(add_symbol_label(store, "MDLX", "first", 0x1600), 0);
    ASSERT_EQ(add_symbol_label(store, "LBLX", "second", 0x1400), 0);
    ASSERT_EQ(add_auto(AutoLabelKind::Call, 0x1400), 16);  // LBLX becomes a second MDLX

    // The label generated at 0x1300 has no comment of its own. The symbol at 0x1500 has the same
    // name and comes earlier in the list, so its "given" is what gets shown.
    const LabelEntry* generated = use_label_at(store, 0x1300);
    ASSERT_NE(generated, nullptr);
    EXPECT_EQ(generated->name, "LBL1300");
    EXPECT_EQ(generated->comment(), "");
    EXPECT_TRUE(generated->used);
    EXPECT_EQ(shown_comment(store, *generated), "given");
    // label_at only looks, so used stays false here, whereas the use_label_at call above set it.
    const LabelEntry* renamed = label_at(store, 0x1400);
    ASSERT_NE(renamed, nullptr);
    EXPECT_FALSE(renamed->used);
    EXPECT_EQ(renamed->name, "MDLX");
    EXPECT_EQ(shown_comment(store, *renamed), "first");
    EXPECT_EQ(shown_comment(store, *table), "table");

    ASSERT_EQ(add_data_area(store, DataAreaKind::Bytes, 0x1300, 8, 0), 0);
    std::string text;
    EXPECT_EQ(name_in_area(store, 0x1302, text), generated);
    EXPECT_EQ(text, "LBL1300+2");
    const LabelEntry* area_label = name_in_area(store, 0x1302, text);
    ASSERT_NE(area_label, nullptr);
    EXPECT_EQ(shown_comment(store, *area_label), "given");
    EXPECT_EQ(comment_named("MDLX"), "first");
}

// Symbol names must be unique but addresses need not be: two symbols may share 0x1100, while a
// name already in the list is refused even for a new address. By address only the first of the two
// is found and marked as used; the second can still be reached by its name.
TEST_F(LabelsTest, LookupsByAddressAndNameTakeTheFirstEntry)
{
    EXPECT_EQ(use_label_at(store, 0x1000), nullptr);
    EXPECT_EQ(label_named(store, "X"), nullptr);
    EXPECT_EQ(label_at(store, 0x1000), nullptr);
    EXPECT_EQ(inner_call_label_offset(store, 4, 0x1000), 0);

    ASSERT_EQ(add_symbol_label(store, "FIRST", "one", 0x1100), 0);
    ASSERT_EQ(add_symbol_label(store, "SECOND", "two", 0x1100), 0);
    EXPECT_EQ(add_symbol_label(store, "FIRST", "again", 0x1200), 16);
    EXPECT_EQ(add_symbol_label(store, "first", "", 0x1200), 0);  // case-sensitive
    EXPECT_EQ(add_auto(AutoLabelKind::Jump, 0x1100), 16);
    EXPECT_EQ(label_at(store, 0x1100), &store.entries[0]);
    EXPECT_FALSE(store.entries[0].used);
    EXPECT_EQ(name_at(0x1100), "FIRST");
    EXPECT_TRUE(store.entries[0].used);
    EXPECT_FALSE(store.entries[1].used);
    EXPECT_EQ(address_named("SECOND"), 0x1100);
    EXPECT_EQ(comment_named("SECOND"), "two");
    EXPECT_EQ(store.entries.size(), 3u);
}

// Only the start of a new area is tested against the earlier ones. The area 0x100 to 0x3FF is
// accepted around 0x200 to 0x2FF because 0x100 is free, and from then on 0x300 is refused as a
// start. An address in both areas belongs to the one added first.
TEST_F(LabelsTest, DataAreaStartsMayNotLieInsideEarlierAreas)
{
    EXPECT_EQ(add_data_area(store, DataAreaKind::Words, 0x200, 0x100, 2), 0);
    EXPECT_EQ(add_data_area(store, DataAreaKind::Bytes, 0x250, 0x10, 0), 31);
    EXPECT_EQ(add_data_area(store, DataAreaKind::Bytes, 0x2FF, 0x10, 0), 31);
    EXPECT_EQ(add_data_area(store, DataAreaKind::String, 0x100, 0x300, 0), 0);  // encloses the first
    EXPECT_EQ(add_data_area(store, DataAreaKind::Bits, 0x300, 1, 0), 31);
    const DataArea* area = data_area_at(store, 0x250);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->start, 0x200);
    EXPECT_EQ(area->kind, DataAreaKind::Words);
    EXPECT_EQ(area->element_size, 2);
    area = data_area_at(store, 0x300);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->start, 0x100);
    EXPECT_EQ(data_area_at(store, 0x400), nullptr);
    EXPECT_EQ(data_area_at(store, 0x0FF), nullptr);

    store.areas.set_capacity(2);
    // 0x800 lies in no area, so the refusal is for want of room and has its own code, 30 instead
    // of 31.
    EXPECT_EQ(add_data_area(store, DataAreaKind::Bytes, 0x800, 1, 0), 30);
    EXPECT_EQ(store.areas.size(), 2u);
}

TEST_F(LabelsTest, AreaEndingAtTopOfMemoryContainsItsAddresses)
{
    // The end is 0xFF00 + 0x100 = 0x10000, which does not fit in 16 bits. A sum cut to 16 bits
    // would be 0 and the area would seem to contain nothing.
    ASSERT_EQ(add_data_area(store, DataAreaKind::Bytes, 0xFF00, 0x100, 0), 0);
    EXPECT_NE(data_area_at(store, 0xFF00), nullptr);
    EXPECT_NE(data_area_at(store, 0xFFFF), nullptr);
    EXPECT_EQ(data_area_at(store, 0x0000), nullptr);
    EXPECT_EQ(add_data_area(store, DataAreaKind::Bytes, 0xFFFF, 1, 0), 31);
    // A length reaching past the top covers no low addresses.
    ASSERT_EQ(add_data_area(store, DataAreaKind::Bytes, 0xFE00, 0x300, 0), 0);
    // 0xFE00 + 0x300 is 0x10100; an end wrapped to 0x0100 could wrongly take in this address.
    EXPECT_EQ(data_area_at(store, 0x0050), nullptr);
    EXPECT_EQ(add_data_area(store, DataAreaKind::Bytes, 0x0000, 0, 0), 0);
    EXPECT_EQ(data_area_at(store, 0x0000), nullptr);  // empty area holds nothing
}

// An offset is split into whole elements and a remainder. With elements of 4 bytes, 0x1009 is
// offset 9, two elements and 1 byte, so TBL+4*2+1; 0x103F is offset 63, so TBL+4*15+3. A factor of
// one is left out, as in TBL+4, and an element size of 0 gives the plain offset.
TEST_F(LabelsTest, NameInDataAreaCountsElementsFromTheStartLabel)
{
    ASSERT_EQ(add_data_area(store, DataAreaKind::Words, 0x1000, 0x40, 4), 0);
    ASSERT_EQ(add_data_area(store, DataAreaKind::Bytes, 0x1100, 0x40, 0), 0);
    ASSERT_EQ(add_data_area(store, DataAreaKind::Bytes, 0x1200, 0x40, 0), 0);
    ASSERT_EQ(add_symbol_label(store, "TBL", "table", 0x1000), 0);
    ASSERT_EQ(add_symbol_label(store, "RAW", "", 0x1100), 0);
    const struct {
        uint16_t address;
        const char* text;
    } cases[] = {
        {0x1000, "TBL"},     {0x1003, "TBL+3"},     {0x1004, "TBL+4"},      {0x1008, "TBL+4*2"},
        {0x1009, "TBL+4*2+1"}, {0x103F, "TBL+4*15+3"}, {0x1109, "RAW+9"},  {0x1200, "<none>"},
        {0x1300, "<none>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(area_name(c.address), c.text) << std::hex << c.address;
    }
    EXPECT_TRUE(store.entries[0].used);

    std::string text = "old";
    EXPECT_EQ(name_in_area(store, 0x1205, text), nullptr);
    EXPECT_EQ(text, "old");
    const LabelEntry* table = name_in_area(store, 0x1001, text);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(shown_comment(store, *table), "table");
    const LabelEntry* raw = name_in_area(store, 0x1101, text);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(shown_comment(store, *raw), "");
}

// The arguments are an instruction's length and address. Only addresses after the first byte and
// within the length count, so length 4 at 0x1000 covers 0x1001 to 0x1003. The result is the offset
// of the first label in the list that lies there and whose name begins with MDL, or 0 for none.
TEST_F(LabelsTest, InnerCallLabelTakesFirstInListOrder)
{
    ASSERT_EQ(add_auto(AutoLabelKind::Jump, 0x1001), 0);
    ASSERT_EQ(add_auto(AutoLabelKind::Call, 0x1003), 0);
    ASSERT_EQ(add_symbol_label(store, "MDLX", "", 0x1002), 0);
    EXPECT_EQ(inner_call_label_offset(store, 4, 0x1000), 3);  // list order, not the nearest
    EXPECT_EQ(inner_call_label_offset(store, 3, 0x1000), 2);
    EXPECT_EQ(inner_call_label_offset(store, 2, 0x1000), 0);  // LBL does not count
    EXPECT_EQ(inner_call_label_offset(store, 1, 0x1002), 0);
    EXPECT_EQ(inner_call_label_offset(store, 4, 0x1003), 0);  // the instruction's own address
    ASSERT_EQ(add_auto(AutoLabelKind::Call, 0x1001), 16);     // LBL1001 becomes MDL1001
    EXPECT_EQ(inner_call_label_offset(store, 2, 0x1000), 1);

    // A second label at an address counts in its own list position.
    ASSERT_EQ(add_symbol_label(store, "ALPHA", "", 0x1201), 0);
    ASSERT_EQ(add_symbol_label(store, "MDLB", "", 0x1202), 0);
    ASSERT_EQ(add_symbol_label(store, "MDLA", "", 0x1201), 0);
    // The first label at 0x1201 is ALPHA, which does not count, and MDLA at the same address was
    // added after MDLB. So MDLB at offset 2 wins; placing MDLA by the position of ALPHA would
    // wrongly give 1.
    EXPECT_EQ(inner_call_label_offset(store, 4, 0x1200), 2);

    ASSERT_EQ(add_symbol_label(store, "MDLTOP", "", 0xFFFF), 0);
    // Address plus length is 0x10002 here, so the upper bound has to be worked out in more than 16
    // bits for the label at 0xFFFF to count.
    EXPECT_EQ(inner_call_label_offset(store, 4, 0xFFFE), 1);
}

// ---- the indexes against a literal walk of the lists ------------------------

// Every lookup of the store answers as a walk of its own lists from their
// heads does: the first entry at an address or of a name, the comment of
// the first entry of a name, the first area containing an address.
void expect_lookups_match_a_walk(const LabelStore& store)
{
    std::vector<const LabelEntry*> first_at(65536, nullptr);
    std::map<std::string, const LabelEntry*> first_named;
    for (const LabelEntry& entry : store.entries) {
        if (first_at[entry.address] == nullptr) {
            first_at[entry.address] = &entry;
        }
        // emplace does nothing when the key is already present, so the earliest entry of a name
        // stays in the map.
        first_named.emplace(entry.name, &entry);
    }
    std::vector<const DataArea*> area_at(65536, nullptr);
    // The counter is wider than an address because a uint16_t is never above 0xFFFF and the loop
    // would not end.
    for (uint32_t a = 0; a <= 0xFFFF; ++a) {
        for (const DataArea& area : store.areas) {
            if (area.start <= a && a < uint32_t{area.start} + area.length) {
                area_at[a] = &area;
                break;
            }
        }
    }
    for (uint32_t a = 0; a <= 0xFFFF; ++a) {
        const auto address = static_cast<uint16_t>(a);
        // A failing ASSERT leaves only this function, so the caller has to ask HasFatalFailure
        // before it goes on.
        ASSERT_EQ(label_at(store, address), first_at[a]) << a;
        ASSERT_EQ(data_area_at(store, address), area_at[a]) << a;
    }
    for (const LabelEntry& entry : store.entries) {
        const LabelEntry* first = first_named.at(std::string(entry.name));
        ASSERT_EQ(label_named(store, entry.name), first) << entry.name.view();
        ASSERT_EQ(shown_comment(store, entry).data(), first->comment().data()) << entry.name.view();
        ASSERT_EQ(shown_comment(store, entry), first->comment()) << entry.name.view();
    }
}

// Walks the lists from their heads, as the label list is defined to.
struct LinearModel {
    struct Entry {
        uint16_t address = 0;
        bool used = false;
        std::string name;
        std::string comment;
    };
    std::vector<Entry> entries;
    std::vector<DataArea> areas;
    uint16_t pending_start = 0xFFFF;
    bool enabled = true;
    size_t capacity = 0;

    // Returns the index of the earliest area holding the address, or -1. The end is computed in 32
    // bits so that areas reaching the top of memory work, and an area of length 0 never matches.
    int find_area(uint16_t a) const
    {
        for (size_t i = 0; i < areas.size(); ++i) {
            if (areas[i].start <= a && a < uint32_t{areas[i].start} + areas[i].length) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    int find_at(uint16_t a) const
    {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].address == a) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    int find_named(const std::string& name) const
    {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].name == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // The order of the steps is part of the expected behaviour. An address outside the image
    // changes nothing; pending_start moves before the switch is tested, so it moves even when no
    // label is made; and a duplicate is reported before a full list.
    uint16_t add_auto(const WorkImage& image, AutoLabelKind kind, uint16_t a)
    {
        if (a < image.start_address || a > image.end_address) {
            return 21;
        }
        if (kind != AutoLabelKind::Data) {
            const int area = find_area(a);
            if (area < 0) {
                pending_start = std::min(pending_start, a);
            } else {
                // find_area matched, so the length is at least 1 and the subtraction cannot go
                // below the start.
                const uint32_t last = uint32_t{areas[area].start} + areas[area].length - 1;
                if (last <= image.end_address) {
                    pending_start = static_cast<uint16_t>(last);
                }
            }
        }
        if (!enabled) {
            return 21;
        }
        const int at = find_at(a);
        if (at >= 0) {
            // compare with a count of 3 takes fewer characters from a shorter name, so LB is
            // simply unequal.
            if (kind == AutoLabelKind::Call && entries[at].name.compare(0, 3, "LBL") == 0) {
                entries[at].name.replace(0, 3, "MDL");
            }
            return 16;
        }
        if (entries.size() >= capacity) {
            return 21;
        }
        char name[16];
        std::snprintf(name, sizeof name,
                      kind == AutoLabelKind::Call   ? "MDL%04X"
                      : kind == AutoLabelKind::Data ? "DAT%04X"
                                                    : "LBL%04X",
                      a);
        entries.push_back({a, false, name, ""});
        return 0;
    }
    // Looks only for the name, never for the address, so several symbols may stand at one address.
    // A known name gives 16 even when the list is full.
    uint16_t add_symbol(const std::string& name, const std::string& comment, uint16_t a)
    {
        if (find_named(name) >= 0) {
            return 16;
        }
        if (entries.size() >= capacity) {
            return 21;
        }
        entries.push_back({a, false, name, comment});
        return 0;
    }
    // The model has no limit on areas and never answers 30, so it agrees with the store only while
    // the store has room for another area.
    uint16_t add_area(DataAreaKind kind, uint16_t start, uint16_t length, uint16_t element)
    {
        if (find_area(start) >= 0) {
            return 31;
        }
        areas.push_back({kind, start, length, element});
        return 0;
    }
    uint16_t inner_call(uint8_t length, uint16_t a) const
    {
        if (length == 1) {
            return 0;
        }
        for (const Entry& entry : entries) {
            // The sum is 32 bits wide, so an instruction close to 0xFFFF does not wrap round to
            // low addresses.
            if (entry.address > a && entry.address < uint32_t{a} + length &&
                entry.name.compare(0, 3, "MDL") == 0) {
                return static_cast<uint16_t>(entry.address - a);
            }
        }
        return 0;
    }
};

TEST(LabelIndexTest, MatchesALinearWalkOverRandomOperations)
{
    // The fixed seed, and pick's use of a remainder instead of a library distribution, repeat the
    // same numbers on every run, so a failure can be reproduced.
    std::mt19937 random(61700);
    const auto pick = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    // Addresses crowd a small window (and the top of memory) so that
    // duplicates, renames and overlapping areas are frequent.
    const auto address = [&]() -> uint16_t {
        return pick(8) == 0 ? static_cast<uint16_t>(0xFFF0 + pick(16))
                            : static_cast<uint16_t>(0x7F00 + pick(0x300));
    };
    // Names of the generated form, often spelling the address they are
    // given to, and plain ones of every length an entry holds, which it
    // keeps in itself or in its text blocks.
    const auto symbol_name = [&](uint16_t a) {
        char name[16];
        const char* prefixes[] = {"LBL", "MDL", "DAT", "T"};
        std::snprintf(name, sizeof name, "%s%04X", prefixes[pick(4)],
                      pick(3) == 0 ? a : 0x7F00 + pick(0x300));
        const std::string plain = std::string(name) + "_LONGER";
        // A quarter of the names are cut from the longer text to between 1 and kRoom characters; a
        // short cut often repeats another name, which exercises the refusal of duplicates.
        return pick(4) == 0 ? plain.substr(0, 1 + pick(LabelName::kRoom)) : std::string(name);
    };
    const auto comment_for = [&](const std::string& name) { return pick(3) == 0 ? "" : "c" + name; };

    for (int round = 0; round < 4; ++round) {
        // The image is narrower than the address window of 0x7F00 to 0x81FF, so some references
        // miss it on either side. The last round reaches 0xFFFF, so the addresses at the top of
        // memory are inside it too.
        WorkImage image = image_spanning(0x7F40, round == 3 ? 0xFFFF : 0x81C0);
        std::ostringstream console;
        LabelStore store;
        reset_label_store(store);
        LinearModel model;
        // A step adds at most one label, so 3000 steps cannot reach 100000; only the round with
        // room for 300 can run into a full list.
        model.capacity = round == 1 ? 300 : 100000;
        store.entries.set_capacity(model.capacity);

        for (int step = 0; step < 3000; ++step) {
            SCOPED_TRACE(testing::Message() << "round " << round << " step " << step);
            const uint32_t op = pick(13);
            if (op < 3) {
                const auto kind = static_cast<AutoLabelKind>(pick(3));
                const uint16_t a = address();
                ASSERT_EQ(add_auto_label(store, image, kind, a).code, model.add_auto(image, kind, a));
            } else if (op == 3) {
                const uint16_t a = address();
                const std::string name = symbol_name(a);
                const std::string comment = comment_for(name);
                ASSERT_EQ(add_symbol_label(store, name, comment, a), model.add_symbol(name, comment, a));
            } else if (op == 4 && pick(4) == 0) {
                // Only one in four of the steps that draw op 4 gets here; the others match no
                // later branch and do nothing. That keeps areas few enough for most addresses to
                // stay outside them.
                const auto kind = static_cast<DataAreaKind>(pick(4));
                const uint16_t start = address();
                // A third of the lengths come from the whole 16-bit range, so they can be 0 or run
                // past the top of memory; the others stay below 0x40.
                const auto length = static_cast<uint16_t>(pick(3) == 0 ? pick(0x10000) : pick(0x40));
                const auto element = static_cast<uint16_t>(pick(5));
                ASSERT_EQ(add_data_area(store, kind, start, length, element),
                          model.add_area(kind, start, length, element));
            } else if (op == 5 && pick(16) == 0) {
                // The model's switch is flipped first and its new value copied to the store, so
                // the two cannot drift apart.
                store.auto_labels_enabled = model.enabled = !model.enabled;
            } else if (op == 6) {
                // "/lo": the first labelled address inside an instruction
                // is reported as a jump target.
                const uint16_t a = address();
                const auto length = static_cast<uint16_t>(1 + pick(4));
                const int32_t inner = first_inner_label(store, a, length);
                if (inner >= 0) {
                    ASSERT_EQ(add_auto_label(store, image, AutoLabelKind::Jump,
                                             static_cast<uint16_t>(inner)).code,
                              model.add_auto(image, AutoLabelKind::Jump, static_cast<uint16_t>(inner)));
                }
                // It is safe to walk the model after the jump was added: the address already had a
                // label, and a jump to it neither adds nor renames one. Here the lowest address
                // wins, not the list order as in inner_call_label_offset.
                int32_t expected = -1;
                for (uint32_t at = uint32_t{a} + 1; at < uint32_t{a} + length && at <= 0xFFFF; ++at) {
                    if (model.find_at(static_cast<uint16_t>(at)) >= 0) {
                        expected = static_cast<int32_t>(at);
                        break;
                    }
                }
                ASSERT_EQ(inner, expected);
            } else if (op == 7) {
                const auto length = static_cast<uint8_t>(1 + pick(4));
                const uint16_t a = address();
                ASSERT_EQ(inner_call_label_offset(store, length, a), model.inner_call(length, a));
            } else if (op == 8) {
                const uint16_t a = address();
                const int at = model.find_at(a);
                ASSERT_EQ(label_at(store, a) != nullptr, at >= 0);
                const LabelEntry* label = use_label_at(store, a);
                ASSERT_EQ(label != nullptr, at >= 0);
                if (at >= 0) {
                    // Only the first label at the address is marked; the comparison of used flags
                    // after the round would show a store that marked another.
                    model.entries[at].used = true;
                    ASSERT_EQ(label->name, model.entries[at].name);
                }
            } else if (op == 9) {
                // Half of the names are made up and may be missing; the others are taken from the
                // list, so that hits are frequent. The test for an empty list also keeps pick from
                // dividing by zero.
                const std::string name = pick(2) == 0 ? symbol_name(address())
                                         : model.entries.empty()
                                             ? "none"
                                             : model.entries[pick(model.entries.size())].name;
                const int named = model.find_named(name);
                const LabelEntry* label = label_named(store, name);
                ASSERT_EQ(label != nullptr, named >= 0);
                if (named >= 0) {
                    ASSERT_EQ(label->address, model.entries[named].address);
                    ASSERT_EQ(label->comment(), model.entries[named].comment);
                }
            } else if (op == 10) {
                const uint16_t a = address();
                const int found = model.find_area(a);
                const DataArea* area = data_area_at(store, a);
                ASSERT_EQ(area != nullptr, found >= 0);
                if (found >= 0) {
                    ASSERT_EQ(area->start, model.areas[found].start);
                    ASSERT_EQ(area->length, model.areas[found].length);
                }
            } else if (op == 12 && !model.entries.empty()) {
                // As "/e" renames a label whose name an earlier one bears.
                const uint32_t i = pick(static_cast<uint32_t>(model.entries.size()));
                const std::string name = symbol_name(model.entries[i].address);
                store.entries.rename(i, name);
                model.entries[i].name = name;
            } else if (op == 11) {
                const uint16_t a = address();
                std::string text;
                const int found = model.find_area(a);
                // The name comes from the label at the start of the area, not from one at the
                // address asked for.
                const int start_label = found >= 0 ? model.find_at(model.areas[found].start) : -1;
                ASSERT_EQ(name_in_area(store, a, text) != nullptr, start_label >= 0);
                if (start_label >= 0) {
                    model.entries[start_label].used = true;
                    // Only the leading label name is compared, because the model does not work out
                    // the offset that follows it.
                    ASSERT_EQ(text.compare(0, model.entries[start_label].name.size(),
                                           model.entries[start_label].name),
                              0);
                }
            }
            ASSERT_EQ(store.pending_start, model.pending_start);
            // The full comparison goes through all 65536 addresses and the areas for each, so it
            // runs only after steps 999, 1999 and 2999.
            if (step % 1000 == 999) {
                expect_lookups_match_a_walk(store);
                ASSERT_FALSE(HasFatalFailure());
            }
        }
        ASSERT_EQ(store.entries.size(), model.entries.size());
        for (size_t i = 0; i < model.entries.size(); ++i) {
            EXPECT_EQ(store.entries[i].address, model.entries[i].address) << i;
            EXPECT_EQ(store.entries[i].name, model.entries[i].name) << i;
            EXPECT_EQ(store.entries[i].used, model.entries[i].used) << i;
            EXPECT_EQ(store.entries[i].comment(), model.entries[i].comment) << i;
        }
        ASSERT_EQ(store.areas.size(), model.areas.size());
    }
}

TEST(LabelIndexTest, FullImageOfLabelsIsCheap)
{
    LabelStore store;
    reset_label_store(store);
    WorkImage image = image_spanning(0x0000, 0xFFFF);
    std::ostringstream console;
    // Areas that each begin below all earlier ones and reach the top of memory.
    for (uint32_t start = 0xFFFF; start >= 0xC000; --start) {
        ASSERT_EQ(add_data_area(store, DataAreaKind::Bytes, static_cast<uint16_t>(start),
                                static_cast<uint16_t>(0x10000 - start), 0),
                  0);
    }
    // The labels fill the addresses below the areas, 0xC000 of them with the kinds in rotation.
    // The codes can be dropped because the count at the end shows whether one was refused.
    for (uint32_t a = 0; a < 0xC000; ++a) {
        static_cast<void>(
            add_auto_label(store, image, static_cast<AutoLabelKind>(a % 3), static_cast<uint16_t>(a)));
    }
    // Makes 262144 lookups of each sort, about half of the addresses asked for lying high in the
    // list or in the areas, so a lookup that walked the lists would show in the run time.
    for (int repeat = 0; repeat < 4; ++repeat) {
        for (uint32_t a = 0; a <= 0xFFFF; ++a) {
            use_label_at(store, static_cast<uint16_t>(a));
            data_area_at(store, static_cast<uint16_t>(a));
        }
    }
    const DataArea* area = data_area_at(store, 0xFFFF);
    ASSERT_NE(area, nullptr);
    // The first area added is the single byte at 0xFFFF, and it must win over all the larger ones
    // added later that hold the same address.
    EXPECT_EQ(area->start, 0xFFFF);
    EXPECT_EQ(store.entries.size(), 0xC000u);
}

}  // namespace
