/*
 * Tests the conversion of a whole image to DB statements in memory, with no file or process
 * involved. The fixture prepares nine bytes, and each test adjusts the layout or the image before
 * calling write, which returns the file's bytes together with a report for the console.
 */
#include "dataareas/db_source.h"

#include <gtest/gtest.h>

#include <string>

#include "support/report_text.h"

namespace {

class DbSourceTest : public ::testing::Test {
protected:
    DbSourceTest()
    {
        reset_label_store(labels);
        image.start_address = 0x2000;
        // Gives the letters A to I, 0x41 to 0x49: two full lines of four and one single byte.
        for (int i = 1; i <= 9; ++i) {
            append_image_byte(image, static_cast<uint8_t>(0x40 + i));
        }
        image.end_address = 0x2008;
    }

    WriteOutcome write() { return write_db_source(image, labels, layout); }

    WorkImage image;
    LabelStore labels;
    LineLayout layout;
};

TEST_F(DbSourceTest, NineBytesInTheListingLayout)
{
    const WriteOutcome out = write();
    EXPECT_EQ(out.bytes,
              "ORG\t&H2000\r\n"
              "2000: 41424344\t\"ABCD\"\t\tDB\t&H41,&H42,&H43,&H44\r\n"
              "2004: 45464748\t\"EFGH\"\t\tDB\t&H45,&H46,&H47,&H48\r\n"
              "2008: 49\t\"I\"\t\tDB\t&H49\r\n");
    EXPECT_EQ(report_text(out.report), "DB format File Created.\n");
}

TEST_F(DbSourceTest, SourceModeInTheBlankLayout)
{
    layout.source = true;
    layout.tabs = false;
    const std::string out = write().bytes;
    const std::string indent(10, ' ');
    EXPECT_EQ(out, "ORG\t&H2000\r\n" + indent + "DB      &H41,&H42,&H43,&H44\r\n" + indent +
                       "DB      &H45,&H46,&H47,&H48\r\n" + indent + "DB      &H49\r\n");
}

TEST_F(DbSourceTest, EmptyImageGivesOnlyTheOrgLine)
{
    // The fresh image also resets the start address, hence &H0000.
    image = WorkImage{};
    EXPECT_EQ(write().bytes, "ORG\t&H0000\r\n");
}

}  // namespace
