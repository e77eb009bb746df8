// The BMP, binary and C source conversions and "/img" pictures through the
// real binary, with the files checked by independent readers (Pillow, gcc).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/e2e_support.h"
#include "support/picture_check.h"

namespace {

// The seed depends only on the count, so a size gives the same bytes on every run. Bits 16 to 23
// are taken because the low bits of such a generator repeat after few steps.
std::vector<uint8_t> pattern(size_t count)
{
    std::vector<uint8_t> bytes(count);
    uint32_t seed = static_cast<uint32_t>(count) + 17;
    for (auto& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    return bytes;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(BitmapConversion, WritesPicturesThatPillowReads)
{
    // picture_offset is the index of the first image byte drawn: &H1100 - &H1000 = 0x100, while
    // &H0800 lies below the image and is moved up to its start. Up to 768 bytes give 32 lines,
    // more give 64.
    struct Case {
        size_t size;
        std::vector<std::string> args;
        size_t picture_offset;
        uint32_t height;
        bool mono;
        const char* console;
    };
    const Case cases[] = {
        {768, {"PROG.BIN", "/adr", "&H1000", "/bmp"}, 0, 32, false,
         "Pixel Size = 192 x 32\nBmp File Created.\n"},
        {1536, {"PROG.BIN", "/adr", "&H1000", "/mono"}, 0, 64, true,
         "Pixel Size = 192 x 64\nBmp(mono) File Created.\n"},
        {2000, {"PROG.BIN", "/adr", "&H1000", "/bmp", "&H1100"}, 0x100, 64, false,
         "Pixel Size = 192 x 64\nBmp File Created.\n"},
        {300, {"PROG.BIN", "/adr", "&H1000", "/bmp", "&H0800"}, 0, 32, false,
         "Pixel Size = 192 x 32\nBmp File Created.\n"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::vector<uint8_t> bytes = pattern(c.size);
        folder.write("PROG.BIN", bytes);
        const ToolRun run = folder.run(c.args);
        EXPECT_EQ(run.exit_status, 0) << run.console;
        EXPECT_TRUE(contains(run.console, c.console)) << run.console;

        // A line of 192 pixels takes 24 bytes, so 32 lines hold 768 bytes. The resize cuts a
        // longer image (2000 - 256 = 1744 becomes 1536) and fills a shorter one with zeros (300
        // becomes 768).
        const size_t picture_bytes = c.height * 24;
        std::vector<uint8_t> picture(bytes.begin() + c.picture_offset, bytes.end());
        picture.resize(picture_bytes, 0);
        // The length is passed explicitly because the colour ends in a zero byte, which would
        // otherwise end the string early.
        const std::string background =
            c.mono ? std::string("\x8F\xBF\xBF\0", 4) : std::string("\xFF\xFF\xFF\0", 4);
        EXPECT_EQ(folder.read("PROG.bmp"), bmp_file(picture, 192, c.height, background)) << c.size;
        // The exact folder listing also proves that the run leaves no other file behind.
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"PROG.BIN", "PROG.bmp"}));

        if (pillow_available()) {
            EXPECT_EQ(pillow_pixels(folder, "PROG.bmp"), band_view(picture, 192, c.height));
        }
    }
    // The skip comes last so that the byte comparisons above run even without Pillow.
    if (!pillow_available()) GTEST_SKIP() << "Pillow is missing; pixels not checked";
}

TEST(BitmapConversion, BinaryToPictureAndBack)
{
    TempFolder folder;
    // 1536 bytes are exactly 192 x 64 / 8, so the picture adds no padding and the way back can
    // return the very same bytes.
    const std::vector<uint8_t> bytes = pattern(1536);
    folder.write("PROG.BIN", bytes);
    ASSERT_EQ(folder.run({"PROG.BIN", "/adr", "&H2000", "/bmp"}).exit_status, 0);
    // The picture is read back as the source and written out as raw bytes.
    const ToolRun back = folder.run({"PROG.bmp", "/adr", "&H2000", "/b"});
    EXPECT_EQ(back.exit_status, 0) << back.console;
    EXPECT_TRUE(contains(back.console, "Input : PROG.bmp \nPixel Size = 192 x 64\nColor = 1\nBin File Created.\n"))
        << back.console;
    // Names that differ only in case are one file on Windows: there the
    // output replaces the first source.
    EXPECT_EQ(folder.read(tool_runs_on_windows() ? "PROG.BIN" : "PROG.bin"),
              std::string(bytes.begin(), bytes.end()));
}

TEST(BitmapConversion, ReadsPicturesThatPillowWrites)
{
    // The skip stands first here because the input pictures themselves are made by Pillow.
    if (!pillow_available()) GTEST_SKIP() << "Pillow is missing";
    TempFolder folder;
    // The script draws on a white ground and sets a pixel to black where (7x + 3y) % 5 is 0.
    // Widths 100 and 37 are not multiples of 8, so the stored rows end in unused bits.
    folder.write("make.py",
                 "import sys\n"
                 "from PIL import Image\n"
                 "for name, w, h in (('WIDE.BMP', 100, 16), ('ODD.BMP', 37, 8)):\n"
                 "    im = Image.new('1', (w, h), 1)\n"
                 "    for y in range(h):\n"
                 "        for x in range(w):\n"
                 "            if (x * 7 + y * 3) % 5 == 0:\n"
                 "                im.putpixel((x, y), 0)\n"
                 "    im.save(sys.argv[1] + '/' + name)\n");
    int status = 0;
    const std::string made =
        run_command("/usr/bin/python3 " + folder.file("make.py") + " " + folder.path() + " 2>&1", status);
    ASSERT_EQ(status, 0) << made;

    struct Case {
        const char* name;
        const char* output;
        uint32_t width;
        uint32_t height;
    };
    for (const Case& c : {Case{"WIDE.BMP", "WIDE.bin", 100, 16}, Case{"ODD.BMP", "ODD.bin", 37, 8}}) {
        const ToolRun run = folder.run({c.name, "/b"});
        EXPECT_EQ(run.exit_status, 0) << run.console;
        // A result byte holds eight pixels of one column, the top one in bit 7, and the columns of
        // a band follow each other. In WIDE.BMP the dark pixel x = 5, y = 10 is in band 1, so it
        // sets 0x80 >> 2 = 0x20 in byte 100 + 5 = 105.
        std::string expected(c.width * c.height / 8, '\0');
        for (uint32_t y = 0; y < c.height; ++y)
            for (uint32_t x = 0; x < c.width; ++x)
                if ((x * 7 + y * 3) % 5 == 0) expected[(y / 8) * c.width + x] |= static_cast<char>(0x80 >> (y % 8));
        EXPECT_EQ(folder.read(c.output), expected) << c.name;
    }
}

TEST(BitmapConversion, RefusedPicturesWriteNothing)
{
    TempFolder folder;
    std::string eight_bit = bmp_file(std::vector<uint8_t>(8, 0), 8, 8);
    // Byte 28 is the low byte of the bits-per-pixel field, so only the stated depth changes and
    // the pixel data stays as it was.
    eight_bit[28] = 8;
    folder.write("DEEP.BMP", eight_bit);
    folder.write("TALL.BMP", bmp_file(std::vector<uint8_t>(1536, 0), 192, 64));
    folder.write("TEXT.BMP", std::string("hello"));

    const ToolRun deep = folder.run({"DEEP.BMP", "/b"});
    EXPECT_EQ(deep.exit_status, 1);
    EXPECT_TRUE(contains(deep.console, "Pixel Size = 8 x 8\nColor = 8\nIlligal bitmap data file.\n"));
    // The picture needs 1536 bytes but only 256 addresses remain from &HFF00, so the message
    // reports the 1280 that do not fit.
    const ToolRun tall = folder.run({"TALL.BMP", "/adr", "&HFF00", "/b"});
    EXPECT_EQ(tall.exit_status, 1);
    EXPECT_TRUE(contains(tall.console, "Buffer over flow.(1280)\n")) << tall.console;
    const ToolRun text = folder.run({"TEXT.BMP", "/b"});
    EXPECT_EQ(text.exit_status, 1);
    EXPECT_TRUE(contains(text.console, "Illigal bitmap data file.\n")) << text.console;
    // The listing holds just the inputs: a refusal must not leave an output file, not even an
    // empty one.
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"DEEP.BMP", "TALL.BMP", "TEXT.BMP"}));
}

TEST(PlainConversion, BinaryCopiesTheImage)
{
    TempFolder folder;
    const std::vector<uint8_t> bytes = pattern(5000);
    folder.write("PROG.DAT", bytes);
    // From &HF000 to the top of memory there is room for 4096 bytes. The rest of the 5000 is cut
    // off and the run still ends with status 0.
    const ToolRun run = folder.run({"PROG.DAT", "/adr", "&HF000", "/b"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_TRUE(contains(run.console, "Bin File Created.\n"));
    EXPECT_EQ(folder.read("PROG.bin"), std::string(bytes.begin(), bytes.begin() + 4096));
}

TEST(PlainConversion, CSourceIsValidC)
{
    struct Case {
        std::vector<uint8_t> bytes;
        std::string body;
    };
    // A line takes four assignments. A count that is a multiple of four ends its last line and
    // then gets the closing line end too, hence the blank line in the second case.
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, "*p++=0x01;*p++=0x02;*p++=0x03;*p++=0x04;\n*p++=0x05;\n"},
        {{0xDE, 0xAD, 0xBE, 0xEF}, "*p++=0xDE;*p++=0xAD;*p++=0xBE;*p++=0xEF;\n\n"},
        {{0x7E}, "*p++=0x7E;\n"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        folder.write("PROG.BIN", c.bytes);
        const ToolRun run = folder.run({"PROG.BIN", "/adr", "&H1000", "/c"});
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_TRUE(contains(run.console, "C Language format File Created.\n"));
        const std::string source = folder.read("PROG.c");
        // The end byte is added after crlf(), since it follows the last line end directly.
        EXPECT_EQ(source, crlf("main()\n{\nchar* p;\np=(char*)0x1000;\n" + c.body + "}\n") + "\x1A");
        if (gcc_available() && !source.empty()) {
            // gcc must not see the trailing 0x1A byte, which is no C character. The failed
            // comparison above does not stop the test, so source can be empty here and is checked
            // first.
            folder.write("check.c", source.substr(0, source.size() - 1));
            int status = 0;
            // C89 is named because main() has no return type, which later standards no longer
            // allow.
            const std::string diagnostics = run_command(
                "gcc -std=c89 -fsyntax-only " + folder.file("check.c") + " 2>&1", status);
            EXPECT_EQ(status, 0) << diagnostics;
        }
    }
    // Skipping at the end keeps the text comparisons in force where gcc is not installed.
    if (!gcc_available()) GTEST_SKIP() << "gcc is missing; C source not compiled";
}

}  // namespace
