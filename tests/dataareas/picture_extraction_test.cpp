#include "dataareas/picture_extraction.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/e2e_support.h"
#include "support/picture_check.h"

namespace {

// Pictures go beside the run's output, here in a temporary folder.
class PictureExtraction : public ::testing::Test {
protected:
    void SetUp() override { ctx_.output_name = folder_.file("prog.lst"); }

    // Extracts one picture and publishes it as the end of a run does; the
    // next call starts a new run's set of picture names.
    int extract(uint16_t offset, uint16_t n, uint16_t w)
    {
        const int result = extract_picture(ctx_, offset, n, w);
        for (PendingOutput& picture : ctx_.pictures) {
            EXPECT_TRUE(publish_output(picture));
        }
        ctx_.pictures.clear();
        ctx_.picture_names.clear();
        return result;
    }

    void load(uint16_t start, const std::vector<uint8_t>& bytes)
    {
        ctx_.image.start_address = start;
        for (uint8_t b : bytes) append_image_byte(ctx_.image, b);
        ctx_.image.end_address = static_cast<uint16_t>(start + bytes.size() - 1);
    }

    TempFolder folder_;
    std::ostringstream console_;
    std::ostringstream diagnostics_;
    RunContext ctx_{console_, diagnostics_};
};

void put32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

// The whole picture file, built pixel by pixel from dark(x, y), y = 0 the top line.
std::string expected_file(uint32_t width, uint32_t height, const std::function<bool(int, int)>& dark)
{
    const uint32_t row = (width + 31) / 32 * 4;
    std::string file("BM\0\0\0\0\0\0\0\0\x3E\0\0\0\x28\0\0\0\0\0\0\0\0\0\0\0\x01\0\x01\0"
                     "\0\0\0\0\0\0\0\0\xC4\x0E\0\0\xC4\x0E\0\0\0\0\0\0\0\0\0\0"
                     "\0\0\0\0\xFF\xFF\xFF\0",
                     62);
    put32(file, 2, 62 + row * height);
    put32(file, 18, width);
    put32(file, 22, height);
    put32(file, 34, row * height);
    for (uint32_t stored = 0; stored < height; ++stored) {
        const int y = static_cast<int>(height - 1 - stored);
        std::string line(row, '\xFF');
        for (uint32_t x = 0; x < width; ++x) {
            if (dark(static_cast<int>(x), y)) line[x / 8] &= static_cast<char>(~(0x80 >> (x % 8)));
        }
        file += line;
    }
    return file;
}

// Dark pixels of band-layout bytes, columns wide.
std::function<bool(int, int)> band_pixels(const std::vector<uint8_t>& bytes, uint32_t columns)
{
    return [bytes, columns](int x, int y) {
        const size_t i = static_cast<size_t>(y / 8) * columns + x;
        return i < bytes.size() && (bytes[i] & (0x80 >> (y % 8))) != 0;
    };
}

std::vector<uint8_t> pattern(size_t count)
{
    std::vector<uint8_t> bytes(count);
    uint32_t seed = static_cast<uint32_t>(count);
    for (auto& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    return bytes;
}

TEST_F(PictureExtraction, GeometryFollowsCountAndElementSize)
{
    struct Case {
        uint16_t n;
        uint16_t w;
        uint32_t width;
        uint32_t height;
        size_t file_size;
    };
    const Case cases[] = {
        {192, 0, 192, 8, 254},
        {10, 0, 10, 8, 62 + 32},
        {10, 1, 10, 8, 62 + 32},   // element size 1 is one band, like none
        {384, 192, 192, 16, 62 + 384},
        {200, 192, 192, 16, 62 + 384},
        {1536, 0, 1536, 8, 62 + 1536},
        {1536, 100, 100, 128, 62 + 16 * 128},  // more than 1536 pixel bytes
        {5, 65535, 65535, 8, 62 + 8192 * 8},
    };
    for (const Case& c : cases) {
        ctx_.image = WorkImage{};
        const std::vector<uint8_t> bytes = pattern(c.n);
        load(0x4000, bytes);
        ASSERT_EQ(extract(0, c.n, c.w), 0) << c.n << "/" << c.w;
        const std::string file = folder_.read("Img4000.bmp");
        EXPECT_EQ(file.size(), c.file_size) << c.n << "/" << c.w;
        EXPECT_EQ(file, expected_file(c.width, c.height, band_pixels(bytes, c.width)))
            << c.n << "/" << c.w;
        if (pillow_available() && c.width < 2000) {
            EXPECT_EQ(pillow_pixels(folder_, "Img4000.bmp"), band_view(bytes, c.width, c.height))
                << c.n << "/" << c.w;
        }
    }
    EXPECT_EQ(console_.str(), "");
}

TEST_F(PictureExtraction, FirstBitIsTheTopLeftPixel)
{
    load(0x4000, {0x80, 0, 0});
    ASSERT_EQ(extract(0, 3, 0), 0);
    const std::string file = folder_.read("Img4000.bmp");
    std::string expected = expected_file(3, 8, [](int, int) { return false; });
    expected[62 + 7 * 4] = 0x7F;
    EXPECT_EQ(file, expected);
}

TEST_F(PictureExtraction, LineNamesTheFile)
{
    load(0x4000, pattern(32));
    ASSERT_EQ(add_named_label(ctx_.labels, "LOGO", 0x4010), 0);
    ctx_.line.comment = "left over";

    ASSERT_EQ(extract(0x10, 16, 0), 0);
    EXPECT_EQ(ctx_.line.address, 0x4010);
    EXPECT_EQ(ctx_.line.label, "LOGO");
    EXPECT_EQ(ctx_.line.mnemonic, "#INCBIN(LOGO.bmp)");
    EXPECT_EQ(ctx_.line.byte_count, 0);
    EXPECT_EQ(ctx_.line.operand[0], "");
    EXPECT_EQ(ctx_.line.comment, "");
    EXPECT_TRUE(ctx_.labels.entries[0].used);
    EXPECT_TRUE(folder_.exists("LOGO.bmp"));

    ASSERT_EQ(extract(0, 16, 0), 0);
    EXPECT_EQ(ctx_.line.address, 0x4000);
    EXPECT_EQ(ctx_.line.label, "");
    EXPECT_EQ(ctx_.line.mnemonic, "#INCBIN(Img4000.bmp)");
    EXPECT_EQ(folder_.entries(), (std::vector<std::string>{"Img4000.bmp", "LOGO.bmp"}));
}

TEST_F(PictureExtraction, BytesPastTheImageAreBlank)
{
    load(0x4000, {0xFF, 0xFF});
    ASSERT_EQ(extract(1, 4, 0), 0);
    EXPECT_EQ(folder_.read("Img4001.bmp"),
              expected_file(4, 8, [](int x, int) { return x == 0; }));
}

TEST_F(PictureExtraction, ReplacesAnOlderPicture)
{
    folder_.write("Img4000.bmp", std::string(5000, 'x'));
    load(0x4000, {0x01});
    ASSERT_EQ(extract(0, 1, 0), 0);
    EXPECT_EQ(folder_.read("Img4000.bmp"), expected_file(1, 8, [](int x, int y) { return x == 0 && y == 7; }));
}

TEST_F(PictureExtraction, RefusedAreasLeaveNoFile)
{
    load(0x4000, pattern(1537));
    EXPECT_NE(extract(0, 1537, 0), 0);
    EXPECT_EQ(console_.str(), "");

    // A folder in the way: the picture cannot be created.
    ASSERT_EQ(mkdir(folder_.file("Img4000.bmp").c_str(), 0755), 0);
    EXPECT_NE(extract(0, 16, 0), 0);
    EXPECT_EQ(console_.str(), "Bitmap File [Img4000.bmp] not crated.\n");
    EXPECT_EQ(diagnostics_.str(), "hd61dis: " + folder_.file("Img4000.bmp") + ": Is a directory\n");
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"Img4000.bmp"});
}

TEST_F(PictureExtraction, HeldHiddenUntilPublished)
{
    folder_.write("Img4000.bmp", "older");
    load(0x4000, {0x01});
    ASSERT_EQ(extract_picture(ctx_, 0, 1, 0), 0);
    EXPECT_EQ(folder_.read("Img4000.bmp"), "older");
    EXPECT_EQ(folder_.entries().size(), 2u);  // the older picture and a temporary file
    ctx_.pictures.clear();                    // a failed run drops what it holds
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"Img4000.bmp"});
    EXPECT_EQ(folder_.read("Img4000.bmp"), "older");
}

TEST_F(PictureExtraction, OneFilePerNameWhateverTheCase)
{
    load(0x4000, pattern(32));
    ASSERT_EQ(add_named_label(ctx_.labels, "IMG4010", 0x4000), 0);
    ASSERT_EQ(extract_picture(ctx_, 0, 16, 0), 0);
    EXPECT_NE(extract_picture(ctx_, 0x10, 16, 0), 0);  // Img4010.bmp: taken
    EXPECT_EQ(console_.str(), "Bitmap File [Img4010.bmp] not crated.\n");
    EXPECT_EQ(diagnostics_.str(),
              "hd61dis: warning: Img4010.bmp: another picture of this run has that name; the "
              "area at &H4010 is listed as bit patterns\n");
    ASSERT_EQ(ctx_.pictures.size(), 1u);
    ASSERT_TRUE(publish_output(ctx_.pictures[0]));
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"IMG4010.bmp"});
}

TEST_F(PictureExtraction, NeverReplacesTheSource)
{
    folder_.write("LOGO.bmp", "the source");
    folder_.write("prog.lst", "");
    ASSERT_EQ(symlink("LOGO.bmp", folder_.file("LINK.bmp").c_str()), 0);
    const int fd = open(folder_.file("LOGO.bmp").c_str(), O_RDONLY);
    ctx_.source_identity = identity_of_descriptor(fd);
    close(fd);
    load(0x4000, pattern(32));
    ASSERT_EQ(add_named_label(ctx_.labels, "LOGO", 0x4000), 0);
    ASSERT_EQ(add_named_label(ctx_.labels, "LINK", 0x4010), 0);
    EXPECT_NE(extract(0, 16, 0), 0);
    EXPECT_NE(extract(0x10, 16, 0), 0);
    EXPECT_EQ(console_.str(),
              "Bitmap File [LOGO.bmp] not crated.\nBitmap File [LINK.bmp] not crated.\n");
    EXPECT_EQ(diagnostics_.str(), "hd61dis: " + folder_.file("LOGO.bmp") +
                                      ": it is the source file\nhd61dis: " +
                                      folder_.file("LINK.bmp") + ": it is the source file\n");
    EXPECT_EQ(folder_.read("LOGO.bmp"), "the source");
    EXPECT_EQ(folder_.entries(), (std::vector<std::string>{"LINK.bmp", "LOGO.bmp", "prog.lst"}));
}

}  // namespace
