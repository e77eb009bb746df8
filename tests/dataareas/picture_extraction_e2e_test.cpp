// "/img" through the real binary: bit-pattern areas of "symbol.h" become
// picture files named in the listing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/e2e_support.h"
#include "support/picture_check.h"

namespace {

// Counts the places where part begins. The search resumes one character further on, so overlapping
// matches count too; part must not be empty.
size_t count_of(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// A new folder for each test with the binary and its symbol file. The tests slice the expected
// picture data from the same image that was written to disk.
struct ImgFixture {
    TempFolder folder;
    std::vector<uint8_t> image;

    ImgFixture()
    {
        // Areas only, so that no decoded code runs into them: 0x1000-0x10C7 a
        // 200-byte picture of width 192; 0x10C8 ten columns; 0x10D2-0x16D2
        // 1537 bytes, too many for one picture.
        image.resize(0x6D3);
        // A fixed seed makes the bytes look random yet stay the same in every run, so a wrong
        // offset is very likely to show up.
        uint32_t seed = 5;
        for (auto& b : image) {
            seed = seed * 1103515245u + 12345u;
            b = static_cast<uint8_t>(seed >> 16);
        }
        folder.write("PROG.BIN", image);
        // Both addresses of a range are inclusive: 0x10C7 - 0x1000 + 1 = 200 bytes. The optional
        // third value is the picture's width.
        folder.write("symbol.h",
                     "LOGO: SAB &H1000,&H10C7,192 ;logo\n"
                     "SAB &H10C8,&H10D1\n"
                     "SAB &H10D2,&H16D2\n");
    }
    std::vector<uint8_t> bytes(size_t offset, size_t count) const
    {
        return std::vector<uint8_t>(image.begin() + offset, image.begin() + offset + count);
    }
};

TEST(PictureExtractionRun, AreasBecomePictureFiles)
{
    ImgFixture f;
    const ToolRun run = f.folder.run({"PROG.BIN", "/adr", "&H1000", "/img"});
    EXPECT_EQ(run.exit_status, 0) << run.console;
    // At width 192 the 200 bytes fill one band of 192 columns and 8 columns of a second. Each band
    // is 8 pixels high, so the picture is 16 high.
    EXPECT_EQ(f.folder.read("LOGO.bmp"), bmp_file(f.bytes(0, 200), 192, 16));
    // No width was given, so the ten bytes form one band ten pixels wide.
    EXPECT_EQ(f.folder.read("Img10C8.bmp"), bmp_file(f.bytes(0xC8, 10), 10, 8));
    EXPECT_FALSE(f.folder.exists("Img10D2.bmp"));

    const std::string listing = f.folder.read("PROG.lst");
    EXPECT_EQ(count_of(listing, "#INCBIN(LOGO.bmp)"), 1u) << listing;
    EXPECT_EQ(count_of(listing, "#INCBIN(Img10C8.bmp)"), 1u);
    // Only the area too long for a picture is still listed, one pattern for each byte.
    EXPECT_EQ(count_of(listing, "&B"), 1537u);

    // Stands after the byte comparisons, so those are still made where Pillow is not installed.
    if (!pillow_available()) GTEST_SKIP() << "Pillow is missing; pixels not checked";
    EXPECT_EQ(pillow_pixels(f.folder, "LOGO.bmp"), band_view(f.bytes(0, 200), 192, 16));
    EXPECT_EQ(pillow_pixels(f.folder, "Img10C8.bmp"), band_view(f.bytes(0xC8, 10), 10, 8));
}

TEST(PictureExtractionRun, WithoutImgAreasStayBitPatterns)
{
    ImgFixture f;
    const ToolRun run = f.folder.run({"PROG.BIN", "/adr", "&H1000"});
    EXPECT_EQ(run.exit_status, 0) << run.console;
    EXPECT_EQ(f.folder.entries(), (std::vector<std::string>{"PROG.BIN", "PROG.lst", "symbol.h"}));
    // Every area is listed in full: 1747 bytes, the size of the image.
    EXPECT_EQ(count_of(f.folder.read("PROG.lst"), "&B"), 200u + 10u + 1537u);
}

TEST(PictureExtractionRun, PictureThatCannotBeCreatedFallsBack)
{
    ImgFixture f;
    // A directory that already has the picture's name makes creating the file fail.
    ASSERT_EQ(mkdir(f.folder.file("LOGO.bmp").c_str(), 0755), 0);
    const ToolRun run = f.folder.run({"PROG.BIN", "/adr", "&H1000", "/img"});
    EXPECT_EQ(run.exit_status, 0) << run.console;
    EXPECT_EQ(count_of(run.console, "Bitmap File [LOGO.bmp] not crated.\n"), 1u) << run.console;
    const std::string listing = f.folder.read("PROG.lst");
    EXPECT_EQ(count_of(listing, "#INCBIN(LOGO.bmp)"), 0u);
    EXPECT_EQ(count_of(listing, "#INCBIN(Img10C8.bmp)"), 1u);
    // The 200 bytes of LOGO return as bit patterns beside the 1537 of the long area. The ten-byte
    // area is unaffected and still becomes a picture.
    EXPECT_EQ(count_of(listing, "&B"), 200u + 1537u);
    EXPECT_EQ(f.folder.read("Img10C8.bmp"), bmp_file(f.bytes(0xC8, 10), 10, 8));
}

}  // namespace
