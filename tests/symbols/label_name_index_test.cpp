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

    uint16_t address = 0;
    std::string comment;
    EXPECT_EQ(label_address_of(store, "LBL1234", address), status::kNormal);
    EXPECT_EQ(address, 0x5000);  // the given one stands first
    EXPECT_EQ(label_comment_of(store, "LBL1234", comment), status::kNormal);
    EXPECT_EQ(comment, "given");
    EXPECT_EQ(label_address_of(store, "LBL2000", address), status::kNormal);
    EXPECT_EQ(address, 0x2000);
    EXPECT_EQ(add_symbol_label(store, "LBL2000", "", 0x3000), status::kLabelAlreadyDefined);

    // A call turns LBL2000 into MDL2000: the old name is gone.
    EXPECT_EQ(add_auto_label(store, image, AutoLabelKind::Call, 0x2000).code,
              status::kLabelAlreadyDefined);
    EXPECT_EQ(label_address_of(store, "LBL2000", address), status::kUndefinedLabel);
    EXPECT_EQ(label_address_of(store, "MDL2000", address), status::kNormal);
    EXPECT_EQ(address, 0x2000);
    // Names of the form that spell another address, or lower-case digits,
    // are plain names.
    EXPECT_EQ(label_address_of(store, "MDL2001", address), status::kUndefinedLabel);
    EXPECT_EQ(label_address_of(store, "LBL12a4", address), status::kUndefinedLabel);
    ASSERT_EQ(add_symbol_label(store, "DAT0001", "", 0x0002), status::kNormal);
    EXPECT_EQ(label_address_of(store, "DAT0001", address), status::kNormal);
    EXPECT_EQ(address, 0x0002);
}

}  // namespace
