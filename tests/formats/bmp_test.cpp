/*
 * Checks the one-bit BMP writer and reader in memory, apart and as a round trip. Writer tests
 * compare the bytes from write() with a header template followed by inverted image bits. Reader
 * tests build files with make_bmp() from a BmpShape, at times patch header fields with put32(),
 * and pass them to read(). Both sides share one layout: an image byte is eight vertical pixels of
 * a column, top pixel in bit 7, and bands of such bytes follow from top to bottom.
 */
#include "formats/bmp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "form_harness.h"
#include "formats/bmp_header.h"

namespace {

// A picture of image, written as "prog.bmp".
WriteOutcome write(const WorkImage& image, WriterOptions options = {})
{
    // The name appears in the warning that SizeChoosesHeaderAndHeight expects, so the two must
    // change together.
    return write_bmp(image, "prog.bmp", options);
}

// The caller's seed fixes the sequence, so a failing case can be repeated exactly.
std::vector<uint8_t> pattern(size_t count, uint32_t seed)
{
    std::vector<uint8_t> bytes(count);
    for (auto& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    return bytes;
}

// Index 0 is the header for 32 lines and index 1 the one for 64. The explicit length keeps the
// zero bytes inside the header.
std::string header_of(size_t which)
{
    return std::string(reinterpret_cast<const char*>(bmp_header_template[which]), kBmpHeaderSize);
}

// A one-bit BMP drawn from dark(x, y) (y = 0 the top line).
struct BmpShape {
    int32_t width = 8;
    // A negative height stores the rows from the top down, as BMP defines it.
    int32_t height = 8;
    // 40 selects 32-bit size fields; another value makes make_bmp() write the 16-bit fields of the
    // 12-byte header.
    uint32_t header_size = 40;
    // This goes into the header only. The builder draws one bit per pixel whatever it says, which
    // is enough for a depth the reader refuses.
    uint16_t bits_per_pixel = 1;
    // Entries are copied as they stand, so a shape with the 12-byte header must bring three-byte
    // entries itself.
    std::vector<uint8_t> palette = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};  // black, white
    bool dark_is_one = false;  // which bit value the builder stores for a dark pixel
    std::function<bool(int, int)> dark = [](int, int) { return false; };
};

// Writes little-endian, lowest byte first, as BMP fields require. The string must already reach to
// at + 3, because nothing is appended.
void put32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}
void put16(std::string& s, size_t at, uint16_t v)
{
    s[at] = static_cast<char>(v);
    s[at + 1] = static_cast<char>(v >> 8);
}

// The order of steps matters: the data offset is known only once the palette is appended, and the
// file size only once pixels and padding are in place.
std::string make_bmp(const BmpShape& shape)
{
    const int h = shape.height < 0 ? -shape.height : shape.height;
    // Rows are rounded up to whole 32-bit words: width 100 gives 131 / 32 = 4 words, so 16 bytes.
    const uint32_t row = (static_cast<uint32_t>(shape.width) + 31) / 32 * 4;
    std::string pixels(row * h, '\0');
    for (int y = 0; y < h; ++y) {
        // With a positive height the bottom line is stored first: of 8 lines, y = 0 goes to stored
        // row 7.
        const int stored = shape.height < 0 ? y : h - 1 - y;
        for (int x = 0; x < shape.width; ++x) {
            // The comparison covers both polarities. If dark pixels are stored as 0, dark_is_one
            // is false and a light pixel (false == false) gets the 1.
            const bool one = shape.dark(x, y) == shape.dark_is_one;
            if (one) pixels[stored * row + x / 8] |= static_cast<char>(0x80 >> (x % 8));
        }
    }
    std::string file(14 + shape.header_size, '\0');
    file[0] = 'B';
    file[1] = 'M';
    if (shape.header_size == 40) {
        put32(file, 18, static_cast<uint32_t>(shape.width));
        put32(file, 22, static_cast<uint32_t>(shape.height));
        put16(file, 26, 1);
        put16(file, 28, shape.bits_per_pixel);
    } else {
        put16(file, 18, static_cast<uint16_t>(shape.width));
        put16(file, 20, static_cast<uint16_t>(shape.height));
        put16(file, 22, 1);
        put16(file, 24, shape.bits_per_pixel);
    }
    put32(file, 14, shape.header_size);
    file.append(shape.palette.begin(), shape.palette.end());
    // At this point the size is where the pixels begin: 14 + 40 + 8 = 62 for the default shape, 14
    // + 12 + 6 = 32 for the short header.
    put32(file, 10, static_cast<uint32_t>(file.size()));
    file += pixels;
    // Short files are padded so that the 62-byte header read succeeds.
    if (file.size() < kBmpHeaderSize) file.resize(kBmpHeaderSize, '\0');
    // Tests that later lengthen or cut the file must write this field again, since the reader
    // refuses a stated size beyond the real one.
    put32(file, 2, static_cast<uint32_t>(file.size()));
    return file;
}

ReaderRun read(const std::string& file, std::vector<uint16_t> addresses = {})
{
    return run_reader(read_bmp, file, std::move(addresses));
}

TEST(BmpWriter, SizeChoosesHeaderAndHeight)
{
    struct Case {
        size_t size;
        size_t header;
        size_t file_size;
        const char* messages;
    };
    // The file is the 62-byte header plus 768 or 1536 pixel bytes, and one byte more than 768
    // switches to the taller picture. For 64 KB the picture ends at 0x0600, which leaves 65536 -
    // 1536 = 64000 bytes for the warning.
    const Case cases[] = {
        {1, 0, 830, "Pixel Size = 192 x 32\nBmp File Created.\n"},
        {768, 0, 830, "Pixel Size = 192 x 32\nBmp File Created.\n"},
        {769, 1, 1598, "Pixel Size = 192 x 64\nBmp File Created.\n"},
        {65536, 1, 1598,
         "Pixel Size = 192 x 64\nBmp File Created.\n"
         "<warning> prog.bmp: the picture holds the 1536 bytes from &H0000; "
         "the 64000 bytes from &H0600 to &HFFFF are not in it\n"},
    };
    for (const Case& c : cases) {
        const WriteOutcome out = write(image_of(std::vector<uint8_t>(c.size, 0), 0));
        EXPECT_EQ(out.bytes.size(), c.file_size) << c.size;
        EXPECT_EQ(out.bytes.substr(0, kBmpHeaderSize), header_of(c.header)) << c.size;
        // Zero image bytes become 0xFF because the file stores a dark pixel as 0. The part of the
        // picture past the end of the image looks the same.
        EXPECT_EQ(out.bytes.find_first_not_of('\xFF', kBmpHeaderSize), std::string::npos) << c.size;
        EXPECT_EQ(report_text(out.report), c.messages);
    }
}

TEST(BmpWriter, HeaderTemplatesHoldTheirFields)
{
    // Offset 2 holds the file size, 22 the height and 34 the size of the pixel data, so the sizes
    // must agree: 62 + 1536 = 1598.
    EXPECT_EQ(bmp_field32(bmp_header_template[0], 2), 830u);
    EXPECT_EQ(bmp_field32(bmp_header_template[1], 2), 1598u);
    EXPECT_EQ(bmp_field32(bmp_header_template[1], 22), 64u);
    EXPECT_EQ(bmp_field32(bmp_header_template[1], 34), 1536u);
    EXPECT_EQ(bmp_field32(bmp_header_template[0], 42), 3780u);
}

TEST(BmpWriter, BitsLandOnTheirPixels)
{
    struct Case {
        size_t size;
        size_t index;
        uint8_t value;
        size_t file_byte;
        uint8_t expected;
    };
    const Case cases[] = {
        {768, 0, 0x80, 62 + 31 * 24, 0x7F},       // top-left pixel
        {768, 0, 0x01, 62 + 24 * 24, 0x7F},       // eighth line of the first column
        {768, 9, 0x80, 62 + 31 * 24 + 1, 0xBF},   // column 9
        {768, 192, 0x80, 62 + 23 * 24, 0x7F},     // second band
        {768, 767, 0x01, 62 + 23, 0xFE},          // bottom-right pixel
        {1536, 0, 0x80, 62 + 63 * 24, 0x7F},
        {1536, 1535, 0x01, 62 + 23, 0xFE},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(c.size, 0);
        bytes[c.index] = c.value;
        const std::string out = write(image_of(bytes, 0x1000)).bytes;
        // Everything but one byte is expected as background, so a stray bit anywhere in the file
        // fails the case.
        std::string expected = header_of(c.size > 768 ? 1 : 0) + std::string(c.size, '\xFF');
        expected[c.file_byte] = static_cast<char>(c.expected);
        EXPECT_EQ(out, expected) << c.index << " " << int(c.value);
    }
}

TEST(BmpWriter, PictureStartIsClampedToTheImage)
{
    std::vector<uint8_t> bytes(16, 0);
    bytes[0] = 0x80;
    bytes[4] = 0x80;
    const WorkImage image = image_of(bytes, 0x2000);

    const std::string below = write(image, WriterOptions{false, 0x1000}).bytes;
    // A start below the image is raised to 0x2000. Bytes 0 and 4 then darken columns 0 and 4 of
    // the top line, and 0xFF without 0x88 is 0x77.
    EXPECT_EQ(static_cast<uint8_t>(below[62 + 31 * 24]), 0x77);

    const std::string inside = write(image, WriterOptions{false, 0x2004}).bytes;
    // Starting at 0x2004 moves byte 4 to column 0. The top line is the last row in the file, so
    // the search after it covers the other 23 bytes of that line.
    EXPECT_EQ(static_cast<uint8_t>(inside[62 + 31 * 24]), 0x7F);
    EXPECT_EQ(inside.find_first_not_of('\xFF', 62 + 31 * 24 + 1), std::string::npos);

    // 0x2010 is the first address after the 16 bytes. From there on the picture is blank but keeps
    // its full size.
    for (uint16_t beyond : {0x2010, 0xFFFF}) {
        const std::string blank = write(image, WriterOptions{false, beyond}).bytes;
        EXPECT_EQ(blank, header_of(0) + std::string(768, '\xFF'));
    }
}

TEST(BmpWriter, MonoPaletteReplacesTheBackground)
{
    const WriteOutcome out = write(image_of({0x80}, 0), WriterOptions{true, 0});
    // Offset 58 is the second palette entry: 14 + 40 + 4. The comparison of the first 58 bytes
    // shows that nothing before it changes.
    EXPECT_EQ(out.bytes.substr(58, 4), std::string("\x8F\xBF\xBF\x00", 4));
    EXPECT_EQ(out.bytes.substr(0, 58), header_of(0).substr(0, 58));
    EXPECT_EQ(report_text(out.report), "Pixel Size = 192 x 32\nBmp(mono) File Created.\n");
}

TEST(BmpRoundTrip, PicturesReadBackToTheirBytes)
{
    // 768 and 1536 fill their pictures exactly, while 700 and 1000 leave room at the end. The mono
    // palette must not alter the bytes read back.
    for (size_t size : {768u, 1536u, 700u, 1000u}) {
        for (bool mono : {false, true}) {
            const std::vector<uint8_t> bytes = pattern(size, static_cast<uint32_t>(size));
            // Picture start 0 lies below 0x3000 and is raised to it, so the picture begins with
            // the first byte.
            const std::string file = write(image_of(bytes, 0x3000), WriterOptions{mono, 0}).bytes;

            const ReaderRun back = read(file);
            ASSERT_TRUE(back.loaded);
            // Bytes of the picture that lay beyond the image come back as 0.
            std::vector<uint8_t> expected = bytes;
            expected.resize(size > 768 ? 1536 : 768, 0);
            EXPECT_EQ(back.image.bytes, expected) << size << " " << mono;
            EXPECT_EQ(back.image.size(), expected.size());
            EXPECT_EQ(back.messages,
                      size > 768 ? "Pixel Size = 192 x 64\nColor = 1\n" : "Pixel Size = 192 x 32\nColor = 1\n");
        }
    }
}

TEST(BmpReader, AddressesComeFromAdrOrZero)
{
    BmpShape shape;
    // On the diagonal, column x has its only dark pixel on line x, so byte x is 0x80 >> x. A swap
    // of the axes would go unnoticed here; the wider pictures below catch it.
    shape.dark = [](int x, int y) { return x == y; };
    const std::string file = make_bmp(shape);
    {
        const ReaderRun f = read(file);
        ASSERT_TRUE(f.loaded);
        EXPECT_EQ(f.image.start_address, 0);
        EXPECT_EQ(f.image.execute_address, 0);
        EXPECT_EQ(f.image.end_address, 7);
        // For a picture the limit is the number of bytes it yields, 8 x 8 / 8 = 8, and not the
        // room left above the start.
        EXPECT_EQ(f.image.read_limit, 8);
        EXPECT_EQ(f.image.bytes,
                  (std::vector<uint8_t>{0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}));
    }
    {
        // The second address is the execute address; the end follows from the start and the size,
        // 0x7000 + 8 - 1.
        const ReaderRun f = read(file, {0x7000, 0x7004});
        ASSERT_TRUE(f.loaded);
        EXPECT_EQ(f.image.start_address, 0x7000);
        EXPECT_EQ(f.image.execute_address, 0x7004);
        EXPECT_EQ(f.image.end_address, 0x7007);
    }
}

TEST(BmpReader, PaletteBrightnessDecidesWhichBitIsDark)
{
    // Dark where x + y is even on the left half.
    auto dark = [](int x, int y) { return x < 4 && (x + y) % 2 == 0; };
    // Column 0 is dark on the even lines, giving 0xAA, column 1 on the odd ones, giving 0x55. The
    // right half stays 0, so a reading with the wrong polarity would fill it.
    std::vector<uint8_t> expected(8);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            if (dark(x, y)) expected[x] |= static_cast<uint8_t>(0x80 >> y);

    struct Case {
        std::vector<uint8_t> palette;
        bool dark_is_one;
    };
    // The darker of the two palette entries names the dark bit value. With equal brightness bit 1
    // counts as dark, which the third case pins down.
    const Case cases[] = {
        {{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0}, false},     // black, white: dark is bit 0
        {{0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0}, true},      // white, black: dark is bit 1
        {{0x10, 0x10, 0x10, 0, 0x10, 0x10, 0x10, 0}, true},  // equal: dark is bit 1
        {{0x8F, 0xBF, 0xBF, 0, 0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        BmpShape shape;
        shape.palette = c.palette;
        shape.dark_is_one = c.dark_is_one;
        shape.dark = dark;
        const ReaderRun f = read(make_bmp(shape));
        ASSERT_TRUE(f.loaded);
        EXPECT_EQ(f.image.bytes, expected) << int(c.palette[0]);
    }
}

TEST(BmpReader, RowsArePaddedTo32Bits)
{
    BmpShape shape;
    shape.width = 100;
    shape.height = 16;
    // One pixel in each place where a wrong row length or band would show: (99, 0) is byte 99, (0,
    // 15) is the lowest bit of byte 100, and (50, 9) is bit 0x80 >> 1 of byte 100 + 50.
    shape.dark = [](int x, int y) { return (x == 99 && y == 0) || (x == 0 && y == 15) || (x == 50 && y == 9); };
    const std::string file = make_bmp(shape);
    // Each of the 16 rows takes 16 bytes although 100 pixels need only 13.
    ASSERT_EQ(file.size(), 62u + 16 * 16);
    const ReaderRun f = read(file);
    ASSERT_TRUE(f.loaded);
    std::vector<uint8_t> expected(200, 0);
    expected[99] = 0x80;
    expected[100] = 0x01;
    expected[150] = 0x40;
    EXPECT_EQ(f.image.bytes, expected);
    EXPECT_EQ(f.messages, "Pixel Size = 100 x 16\nColor = 1\n");
}

TEST(BmpReader, CoreHeaderUsesThreeBytePalette)
{
    BmpShape shape;
    shape.header_size = 12;
    shape.palette = {0xFF, 0xFF, 0xFF, 0, 0, 0};  // white, black in 3-byte entries
    shape.dark_is_one = true;
    shape.width = 16;
    shape.height = 8;
    shape.dark = [](int x, int y) { return y == 0 && x >= 8; };
    std::string file = make_bmp(shape);
    // Confirms that the builder really made the short layout, with pixels at 14 + 12 + 6, before
    // the reader is judged by it.
    ASSERT_EQ(bmp_field32(reinterpret_cast<const uint8_t*>(file.data()), 10), 32u);
    const ReaderRun f = read(file);
    ASSERT_TRUE(f.loaded);
    std::vector<uint8_t> expected(16, 0);
    for (int x = 8; x < 16; ++x) expected[x] = 0x80;
    EXPECT_EQ(f.image.bytes, expected);
}

TEST(BmpReader, RefusesBadFiles)
{
    const std::string good = make_bmp(BmpShape{});
    // Works on a copy, so each case differs from the good file in one field only.
    auto with32 = [&](size_t at, uint32_t v) {
        std::string s = good;
        put32(s, at, v);
        return s;
    };
    BmpShape eight;
    eight.bits_per_pixel = 8;
    const std::string illegal = "Illigal bitmap data file.\n";
    struct Case {
        const char* what;
        std::string file;
        std::string messages;
    };
    // The expected messages show the order of the checks. Length, mark, header size and data
    // offset are refused before the size is printed, the stated file size and the depth after it.
    // The offset must be strictly below the file size, and 61 bytes are one short of the header
    // read.
    const Case cases[] = {
        {"short", good.substr(0, 61), illegal},
        {"no mark", "BN" + good.substr(2), illegal},
        {"header 20", with32(14, 20), illegal},
        {"header above offset", with32(10, 30), illegal},
        {"offset at file size", with32(10, static_cast<uint32_t>(good.size())), illegal},
        {"stated size beyond the file", with32(2, static_cast<uint32_t>(good.size() + 1)),
         "Pixel Size = 8 x 8\nColor = 1\n" + illegal},
        {"eight bits", make_bmp(eight), "Pixel Size = 8 x 8\nColor = 8\n" + illegal},
    };
    for (const Case& c : cases) {
        const ReaderRun f = read(c.file);
        EXPECT_FALSE(f.loaded) << c.what;
        EXPECT_EQ(f.messages, c.messages) << c.what;
    }
}

TEST(BmpReader, PictureMustFitAboveTheStart)
{
    BmpShape shape;
    shape.width = 192;
    shape.height = 64;
    const std::string file = make_bmp(shape);
    // 192 x 64 pixels are 1536 bytes, or 0x600. From 0xFF00 only 256 fit, so 1280 are over; from
    // 0xFA00 the picture ends exactly at 0xFFFF.
    const ReaderRun f = read(file, {0xFF00});
    EXPECT_FALSE(f.loaded);
    EXPECT_EQ(f.messages, "Pixel Size = 192 x 64\nColor = 1\nBuffer over flow.(1280)\n");
    const ReaderRun fits = read(file, {0xFA00});
    EXPECT_TRUE(fits.loaded);
    EXPECT_EQ(fits.image.end_address, 0xFFFF);
}

TEST(BmpReader, PictureWithoutPixelsFailsItsWrite)
{
    // Either dimension being 0 leaves no pixel data. The header checks still pass and the size is
    // printed before the load fails.
    for (auto [w, h] : {std::pair{0, 8}, std::pair{8, 0}}) {
        BmpShape shape;
        shape.width = w;
        shape.height = h;
        // Some bytes after the data offset, so that the offset lies below the file size.
        std::string file = make_bmp(shape) + std::string(4, '\0');
        put32(file, 2, static_cast<uint32_t>(file.size()));
        const ReaderRun f = read(file);
        EXPECT_FALSE(f.loaded);
        EXPECT_EQ(f.messages, "Pixel Size = " + std::to_string(w) + " x " + std::to_string(h) +
                                       "\nColor = 1\nTemp File write error.\n");
    }
}

TEST(BmpReader, OddPicturesAreReadWithinTheirBuffers)
{
    auto dark = [](int x, int y) { return (x * 7 + y * 3) % 5 == 0; };
    auto bands = [&](int width, int height) {
        // Rounds the height up to whole bands: 10 x 12 needs two bands and so 20 bytes.
        std::vector<uint8_t> out(static_cast<size_t>(width) * ((height + 7) / 8), 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (dark(x, y)) out[(y / 8) * width + x] |= static_cast<uint8_t>(0x80 >> (y % 8));
        return out;
    };
    {
        // A height of 12 takes two full bands; the lower four lines stay clear.
        BmpShape shape;
        shape.width = 10;
        shape.height = 12;
        shape.dark = dark;
        const ReaderRun f = read(make_bmp(shape));
        ASSERT_TRUE(f.loaded);
        EXPECT_EQ(f.image.bytes, bands(10, 12));
    }
    {
        // Rows stored from the top down (negative height).
        BmpShape shape;
        shape.width = 20;
        // The expected image is the same as for a picture stored bottom-up, and the message shows
        // the height without its sign.
        shape.height = -16;
        shape.dark = dark;
        const ReaderRun f = read(make_bmp(shape));
        ASSERT_TRUE(f.loaded);
        EXPECT_EQ(f.image.bytes, bands(20, 16));
        EXPECT_EQ(f.messages, "Pixel Size = 20 x 16\nColor = 1\n");
    }
    {
        // 65536 pixels: the count does not wrap to 0.
        BmpShape shape;
        shape.width = 256;
        shape.height = 256;
        shape.dark = dark;
        const ReaderRun f = read(make_bmp(shape));
        ASSERT_TRUE(f.loaded);
        EXPECT_EQ(f.image.bytes, bands(256, 256));
    }
    {
        // A full 64 KB image from address 0.
        BmpShape shape;
        shape.width = 256;
        // 256 x 2048 / 8 is 65536 bytes, the most that fits. The limit is expected as 0 because
        // that count needs a 17th bit, and starting at address 1 leaves the picture one byte over.
        shape.height = 2048;
        shape.dark = dark;
        const ReaderRun f = read(make_bmp(shape));
        ASSERT_TRUE(f.loaded);
        EXPECT_EQ(f.image.size(), 65536u);
        EXPECT_EQ(f.image.read_limit, 0);
        EXPECT_EQ(f.image.end_address, 0xFFFF);
        EXPECT_EQ(f.image.bytes, bands(256, 2048));
        const ReaderRun over = read(make_bmp(shape), {1});
        EXPECT_FALSE(over.loaded);
        EXPECT_EQ(over.messages, "Pixel Size = 256 x 2048\nColor = 1\nBuffer over flow.(1)\n");
    }
    {
        // Bytes after the last row are not pixels.
        BmpShape shape;
        shape.dark = dark;
        std::string file = make_bmp(shape) + std::string(100000, '\0');
        // States the longer size, so the extra bytes count as part of the file and still must not
        // reach the image.
        put32(file, 2, static_cast<uint32_t>(file.size()));
        const ReaderRun f = read(file);
        ASSERT_TRUE(f.loaded);
        EXPECT_EQ(f.image.bytes, bands(8, 8));
    }
    {
        // Pixel data shorter than the rows: the missing rows (the top ones,
        // as rows are stored bottom-up) read as background bits.
        BmpShape shape;
        shape.width = 8;
        shape.height = 16;
        shape.dark = [](int, int) { return true; };
        std::string file = make_bmp(shape);
        // A row of 8 pixels takes 4 bytes. The file shrinks from 126 to 94 bytes and the size
        // field is lowered with it, since a stated size of 126 would be refused.
        file.resize(file.size() - 8 * 4);  // drop the top eight rows
        put32(file, 2, static_cast<uint32_t>(file.size()));
        const ReaderRun f = read(file);
        ASSERT_TRUE(f.loaded);
        // The second band comes from the eight rows still stored, all dark, and is 0xFF
        // throughout.
        std::vector<uint8_t> expected(16, 0xFF);
        for (int x = 0; x < 8; ++x) expected[x] = 0;  // bit 1 on a black/white palette is background
        EXPECT_EQ(f.image.bytes, expected);
    }
}

}  // namespace
