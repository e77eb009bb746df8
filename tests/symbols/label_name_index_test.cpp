// Lookups by name give the first entry in list order, also when generated
// names (found through the address index) and names of the same form given
// by the user meet.
#include <gtest/gtest.h>

#include <sstream>

#include "symbols/labels.h"
#include "symbols/status_codes.h"

namespace {

WorkImage whole_image()
{
    WorkImage image;
    image.start_address = 0;
    image.end_address = 0xFFFF;
    image.bytes.resize(65536);
    return image;
}

bool begins_with_lbl(std::string_view name)
{
    return name.substr(0, 3) == "LBL";
}

TEST(LabelNameIndex, GeneratedAndGivenNamesOfOneFormKeepListOrder)
{
    std::ostringstream console;
    const WorkImage image = whole_image();
    LabelStore store;
    ASSERT_EQ(add_symbol_label(store, "LBL1234", "given", 0x5000), status::kNormal);
    ASSERT_EQ(add_auto_label(store, image, AutoLabelKind::Jump, 0x1234).code, status::kNormal);
    ASSERT_EQ(add_auto_label(store, image, AutoLabelKind::Jump, 0x2000).code, status::kNormal);

    const auto address_named = [&](std::string_view name) -> int32_t {
        const LabelEntry* label = label_named(store, name);
        return label != nullptr ? label->address : -1;
    };
    EXPECT_EQ(address_named("LBL1234"), 0x5000);  // the given one stands first
    EXPECT_EQ(label_named(store, "LBL1234")->comment(), "given");
    EXPECT_EQ(address_named("LBL2000"), 0x2000);
    EXPECT_EQ(add_symbol_label(store, "LBL2000", "", 0x3000), status::kLabelAlreadyDefined);

    // A call turns LBL2000 into MDL2000: the old name is gone.
    EXPECT_EQ(add_auto_label(store, image, AutoLabelKind::Call, 0x2000).code,
              status::kLabelAlreadyDefined);
    EXPECT_EQ(address_named("LBL2000"), -1);
    EXPECT_EQ(address_named("MDL2000"), 0x2000);
    // Names of the form that spell another address, or lower-case digits,
    // are plain names.
    EXPECT_EQ(address_named("MDL2001"), -1);
    EXPECT_EQ(address_named("LBL12a4"), -1);
    ASSERT_EQ(add_symbol_label(store, "DAT0001", "", 0x0002), status::kNormal);
    EXPECT_EQ(address_named("DAT0001"), 0x0002);
    // A later given name that a call turns into an earlier generated one.
    ASSERT_EQ(add_symbol_label(store, "LBL2000", "", 0x6000), status::kNormal);
    EXPECT_EQ(add_auto_label(store, image, AutoLabelKind::Call, 0x6000).code,
              status::kLabelAlreadyDefined);
    EXPECT_EQ(address_named("MDL2000"), 0x2000);
}

}  // namespace

// Past 65534 entries the address index holds wide indexes; addresses that
// hold several entries keep them in list order before and after that point.
TEST(LabelNameIndex, LongListsAndSharedAddressesKeepTheFirstEntry)
{
    LabelList list;
    ASSERT_TRUE(list.append(0x0100, "ONLY", "alone"));
    for (uint32_t i = 0; i < 70000; ++i) {
        const std::string name = "N" + std::to_string(i);
        ASSERT_TRUE(list.append(static_cast<uint16_t>(0x2000 + i % 3), name, ""));
    }
    ASSERT_TRUE(list.append(0x9000, "LATE", "wide"));
    ASSERT_TRUE(list.append(0x9000, "LATER", ""));
    EXPECT_EQ(list.first_at(0x0100)->name, "ONLY");
    EXPECT_EQ(list.first_at(0x0100)->comment(), "alone");
    EXPECT_EQ(list.first_at(0x2001)->name, "N1");
    EXPECT_EQ(list.first_at(0x9000)->name, "LATE");
    EXPECT_EQ(list.first_named("LATER")->address, 0x9000);
    EXPECT_EQ(list.first_named("N69999")->address, 0x2000 + 69999 % 3);
    EXPECT_EQ(list.first_at(0x9001), nullptr);
    EXPECT_EQ(list.first_in_range_with_prefix(0x8FFF, 0x9001, "LATER")->name, "LATER");
    // A name longer than an entry holds is refused, and nothing is added.
    EXPECT_FALSE(list.append(0x9002, std::string(LabelName::kRoom + 1, 'X'), ""));
    EXPECT_EQ(list.size(), 70003u);
    list.rename_first_at(0x9000, "EARLY");
    EXPECT_EQ(list.first_named("EARLY"), list.first_at(0x9000));
    EXPECT_EQ(list.first_named("LATE"), nullptr);
}

// The first entry at an address is read from its slot; the others are
// walked back from the last, and the earliest that fits still wins.
TEST(LabelNameIndex, ManyLabelsAtOneAddressKeepListOrder)
{
    LabelList list;
    ASSERT_TRUE(list.append(0x4000, "HEAD", ""));
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(list.append(0x4000, "E" + std::to_string(i), ""));
    }
    ASSERT_TRUE(list.append(0x4000, "MDLB", ""));
    ASSERT_TRUE(list.append(0x4000, "MDLA", ""));
    ASSERT_TRUE(list.append(0x4001, "MDLC", ""));
    EXPECT_EQ(list.first_at(0x4000)->name, "HEAD");
    EXPECT_EQ(list.first_in_range_with_prefix(0x4000, 0x4002, "MDL")->name, "MDLB");
    EXPECT_EQ(list.first_in_range_with_prefix(0x4000, 0x4002, "E99")->name, "E99");
    EXPECT_EQ(list.first_named("E999")->address, 0x4000);

    // Names that spell their own address are found through that address.
    EXPECT_TRUE(list.names_unique());
    ASSERT_TRUE(list.append(0x4000, "LBL4000", "second"));
    ASSERT_TRUE(list.append(0x4000, "LBL4000", "third"));
    EXPECT_FALSE(list.names_unique());
    EXPECT_EQ(list.first_named("LBL4000")->comment(), "second");
    list.rename(1004, "GONE");
    EXPECT_EQ(list.first_named("LBL4000")->comment(), "third");
    EXPECT_EQ(list.first_named("GONE")->comment(), "second");
    list.rename(0, "LBL4000");
    EXPECT_EQ(list.first_named("LBL4000"), &list[0]);
    EXPECT_EQ(list.first_named("HEAD"), nullptr);
    EXPECT_EQ(list.size(), 1006u);
}

// Names of every length an entry holds, in itself (up to LabelName::kInline
// characters without a comment) or in the text blocks, keep their text,
// their terminating NUL and their comment through renames.
TEST(LabelNameIndex, NamesAtTheLengthLimitsKeepTextAndComment)
{
    LabelList list;
    const std::string lengths[] = {"A", std::string(LabelName::kInline, 'B'),
                                   std::string(LabelName::kInline + 1, 'C'),
                                   std::string(LabelName::kRoom, 'D')};
    uint16_t address = 0x100;
    for (const std::string& name : lengths) {
        for (const std::string comment : {"", "a comment"}) {
            const std::string given = comment.empty() ? name : name.substr(1) + "X";
            ASSERT_TRUE(list.append(address, given, comment)) << given;
            const LabelEntry* entry = list.first_named(given);
            ASSERT_NE(entry, nullptr) << given;
            EXPECT_EQ(entry->address, address);
            EXPECT_EQ(entry->name.view(), given);
            EXPECT_EQ(std::string(entry->name.c_str()), given);
            EXPECT_EQ(entry->comment(), comment);
            ++address;
        }
    }
    EXPECT_FALSE(list.append(0x200, std::string(LabelName::kRoom + 1, 'E'), ""));
    EXPECT_TRUE(list.has_comments());

    // In itself with a comment, then long, then short again: the comment stays.
    ASSERT_TRUE(list.append(0x300, "SHORT", "kept"));
    const size_t last = list.size() - 1;
    list.rename(last, std::string(LabelName::kRoom, 'L'));
    EXPECT_EQ(list[last].comment(), "kept");
    list.rename(last, "S");
    EXPECT_EQ(list[last].name, "S");
    EXPECT_EQ(list[last].comment(), "kept");
    EXPECT_EQ(list.first_named("SHORT"), nullptr);
    EXPECT_EQ(list.first_named(std::string(LabelName::kRoom, 'L')), nullptr);
    EXPECT_EQ(list.first_named("S"), &list[last]);

    // A NUL inside a name belongs to it; c_str() ends there.
    ASSERT_TRUE(list.append(0x301, std::string_view("AB\0CD", 5), ""));
    EXPECT_EQ(list.first_named(std::string_view("AB\0CD", 5))->name.size(), 5u);
    EXPECT_EQ(std::string(list.first_at(0x301)->name.c_str()), "AB");
    EXPECT_EQ(list.first_named("AB"), nullptr);
}

// A label for every address after labels sharing address 0: the generated
// ones past entry 65534 sit in wide slots, and lookups, renames and the
// inner call labels still answer in list order.
TEST(LabelNameIndex, GeneratedLabelsPastTheNarrowSlots)
{
    const WorkImage image = whole_image();
    LabelStore store;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(add_symbol_label(store, "S" + std::to_string(i), "", 0x0000), status::kNormal);
    }
    ASSERT_EQ(add_symbol_label(store, "DATFFFF", "given", 0x0000), status::kNormal);
    for (uint32_t i = 0; i < 65536; ++i) {
        const auto address = static_cast<uint16_t>(i * 40503u);  // every address once
        const auto kind = static_cast<AutoLabelKind>(i % 3);
        ASSERT_EQ(add_auto_label(store, image, kind, address).code,
                  address == 0 ? status::kLabelAlreadyDefined : status::kNormal);
    }
    ASSERT_EQ(store.entries.size(), 2001u + 65535u);
    for (size_t i = 2001; i < store.entries.size(); ++i) {
        const LabelEntry& generated = store.entries[i];
        ASSERT_EQ(label_at(store, generated.address), &generated) << i;
        if (generated.name != "DATFFFF") {
            ASSERT_EQ(label_named(store, generated.name), &generated) << i;
        }
    }
    EXPECT_EQ(label_at(store, 0x0000)->name, "S0");
    EXPECT_EQ(label_named(store, "DATFFFF")->comment(), "given");  // before the generated one
    EXPECT_FALSE(store.entries.names_unique());

    // Turn the last jump label into a call label.
    size_t jump = store.entries.size();
    while (!begins_with_lbl(store.entries[--jump].name)) {
    }
    ASSERT_GT(jump, 65534u);
    const uint16_t at = store.entries[jump].address;
    const std::string old_name(store.entries[jump].name);
    ASSERT_EQ(add_auto_label(store, image, AutoLabelKind::Call, at).code, status::kLabelAlreadyDefined);
    EXPECT_EQ(label_named(store, old_name), nullptr);
    EXPECT_EQ(label_named(store, "MDL" + old_name.substr(3)), &store.entries[jump]);
    if (at > 0) {
        EXPECT_EQ(inner_call_label_offset(store, 2, static_cast<uint16_t>(at - 1)), 1);
    }
}
