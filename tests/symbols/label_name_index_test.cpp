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
    EXPECT_EQ(label_named(store, "LBL1234")->comment, "given");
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
    EXPECT_EQ(list.first_at(0x0100)->comment, "alone");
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
