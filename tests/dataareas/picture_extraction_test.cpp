/*
 * Tests how a run of image bytes becomes a one-bit bitmap file held in memory. A test fills the
 * image with load, calls draw, then checks the request, the listing record in out_ or a label's
 * used mark. Expected files come from expected_file, which asks a function of (x, y) whether a
 * pixel is dark; band_pixels makes such a function from the source bytes. The draws of one test
 * share the image, labels and output record, so what one draw leaves behind can affect the next.
 */
#include "dataareas/picture_extraction.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/e2e_support.h"
#include "support/picture_check.h"

namespace {

// Pictures are drawn into requests; nothing here writes a file of its own.
class PictureExtraction : public ::testing::Test {
protected:
    PictureExtraction() { reset_label_store(labels_); }

    bool draw(uint16_t offset, uint16_t n, uint16_t w)
    {
        request_ = PictureRequest{};
        return draw_picture(out_, offset, n, w, request_);
    }

    // Appends to whatever image_ already holds, so a second load in one test needs image_ reset
    // first. The end address is inclusive: two bytes at 0x4000 end at 0x4001.
    void load(uint16_t start, const std::vector<uint8_t>& bytes)
    {
        image_.start_address = start;
        for (uint8_t b : bytes) append_image_byte(image_, b);
        image_.end_address = static_cast<uint16_t>(start + bytes.size() - 1);
    }

    // The renderers' sink is not called while a picture is drawn.
    class NoSink final : public DataSink {
    public:
        void line_written(uint16_t, bool) override { ADD_FAILURE(); }
        bool take_picture(PictureRequest&) override
        {
            ADD_FAILURE();
            return false;
        }
    };

    WorkImage image_;
    LabelStore labels_;
    std::string text_;
    NoSink sink_;
    DataOutput out_{image_, labels_, LineLayout{}, text_, sink_};
    PictureRequest request_;
};

void put32(std::string& s, size_t at, uint32_t v)
{
    // Low byte first, as bitmap headers need: 254 is stored as FE 00 00 00.
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

// The whole picture file, built pixel by pixel from dark(x, y), y = 0 the top line.
std::string expected_file(uint32_t width, uint32_t height, const std::function<bool(int, int)>& dark)
{
    // Rows are padded to whole 32-bit units: 10 pixels take 4 bytes, 192 take 24, 100 take 16.
    const uint32_t row = (width + 31) / 32 * 4;
    // The length is given because the literal contains zero bytes, which would otherwise end it.
    // The 62 bytes are a 14-byte file header, a 40-byte info header and two palette entries, black
    // then white.
    std::string file("BM\0\0\0\0\0\0\0\0\x3E\0\0\0\x28\0\0\0\0\0\0\0\0\0\0\0\x01\0\x01\0"
                     "\0\0\0\0\0\0\0\0\xC4\x0E\0\0\xC4\x0E\0\0\0\0\0\0\0\0\0\0"
                     "\0\0\0\0\xFF\xFF\xFF\0",
                     62);
    put32(file, 2, 62 + row * height);
    put32(file, 18, width);
    put32(file, 22, height);
    put32(file, 34, row * height);
    for (uint32_t stored = 0; stored < height; ++stored) {
        // Rows are stored bottom up, so the first stored row is y = height - 1.
        const int y = static_cast<int>(height - 1 - stored);
        std::string line(row, '\xFF');
        for (uint32_t x = 0; x < width; ++x) {
            // A cleared bit selects black. The leftmost pixel is the top bit, so x = 10 clears
            // 0x20 in byte 1; padding bits stay set.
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
        // One byte is a column of eight pixels, top bit uppermost, and bytes run left to right
        // through a band. With 192 columns, pixel (5, 9) is bit 0x40 of byte 192 + 5 = 197.
        // Positions past the last byte are blank.
        const size_t i = static_cast<size_t>(y / 8) * columns + x;
        return i < bytes.size() && (bytes[i] & (0x80 >> (y % 8))) != 0;
    };
}

std::vector<uint8_t> pattern(size_t count)
{
    std::vector<uint8_t> bytes(count);
    // Seeding from the count makes the bytes the same on every run.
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
        image_ = WorkImage{};
        const std::vector<uint8_t> bytes = pattern(c.n);
        load(0x4000, bytes);
        ASSERT_TRUE(draw(0, c.n, c.w)) << c.n << "/" << c.w;
        const std::string& file = request_.bytes;
        EXPECT_EQ(file.size(), c.file_size) << c.n << "/" << c.w;
        EXPECT_EQ(file, expected_file(c.width, c.height, band_pixels(bytes, c.width)))
            << c.n << "/" << c.w;
        if (pillow_available() && c.width < 2000) {
            TempFolder folder;
            folder.write("Img4000.bmp", file);
            EXPECT_EQ(pillow_pixels(folder, "Img4000.bmp"), band_view(bytes, c.width, c.height))
                << c.n << "/" << c.w;
        }
    }
}

TEST_F(PictureExtraction, FirstBitIsTheTopLeftPixel)
{
    load(0x4000, {0x80, 0, 0});
    ASSERT_TRUE(draw(0, 3, 0));
    std::string expected = expected_file(3, 8, [](int, int) { return false; });
    // The top row is stored last, after seven 4-byte rows, and 0x7F clears its leftmost pixel.
    expected[62 + 7 * 4] = 0x7F;
    EXPECT_EQ(request_.bytes, expected);
}

TEST_F(PictureExtraction, LabelNamesTheFileAndTheLine)
{
    load(0x4000, pattern(32));
    ASSERT_EQ(add_named_label(labels_, "LOGO", 0x4010), 0);
    // A stale comment in the record must be gone after the draw.
    out_.line.comment = "left over";

    ASSERT_TRUE(draw(0x10, 16, 0));
    EXPECT_EQ(request_.file_name, "LOGO.bmp");
    EXPECT_EQ(request_.address, 0x4010);
    EXPECT_EQ(out_.line.address, 0x4010);
    EXPECT_EQ(out_.line.label, "LOGO");
    EXPECT_EQ(out_.line.mnemonic, "#INCBIN(LOGO.bmp)");
    EXPECT_EQ(out_.line.byte_count, 0);
    EXPECT_EQ(out_.line.operand[0], "");
    EXPECT_EQ(out_.line.comment, "");
    EXPECT_TRUE(labels_.entries[0].used);

    ASSERT_TRUE(draw(0, 16, 0));
    EXPECT_EQ(request_.file_name, "Img4000.bmp");
    EXPECT_EQ(request_.address, 0x4000);
    EXPECT_EQ(out_.line.address, 0x4000);
    EXPECT_EQ(out_.line.label, "");
    EXPECT_EQ(out_.line.mnemonic, "#INCBIN(Img4000.bmp)");
    EXPECT_EQ(text_, "");
}

TEST_F(PictureExtraction, BytesPastTheImageAreBlank)
{
    load(0x4000, {0xFF, 0xFF});
    ASSERT_TRUE(draw(1, 4, 0));
    EXPECT_EQ(request_.file_name, "Img4001.bmp");
    EXPECT_EQ(request_.bytes, expected_file(4, 8, [](int x, int) { return x == 0; }));
}

TEST_F(PictureExtraction, AreasTooLargeAreNotDrawn)
{
    load(0x4000, pattern(1537));
    ASSERT_EQ(add_named_label(labels_, "BIG", 0x4000), 0);
    // With 1537 bytes the draw fails and leaves both request and label untouched. The limit is not
    // on pixel bytes, as the 1536/100 case above fills 1600.
    EXPECT_FALSE(draw(0, 1537, 0));
    EXPECT_EQ(request_.bytes, "");
    EXPECT_FALSE(labels_.entries[0].used);
    EXPECT_TRUE(draw(0, 1536, 0));
}

}  // namespace
