/*
 * Loads small files through load_image and checks what it leaves in the run context and on the
 * console. The fixture keeps one RunContext for the whole test, so a later load runs over what the
 * earlier one left and has to clear it. One test calls reset_run_state on a context filled by
 * hand, and the last one gives a context the same buffer for both streams to compare the order of
 * their lines.
 */
#include "app/image_loading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "support/e2e_support.h"

namespace {

// The i / 256 term keeps neighbouring pages from being copies of each other: byte 0 is 0, but byte
// 256 is (1792 + 1) & 0xFF = 1.
std::string pattern_bytes(size_t count)
{
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    }
    return bytes;
}

struct Loaded {
    std::ostringstream console;
    // Built from console, so console must stay declared above it.
    RunContext ctx{console};
};

class LoadImage : public ::testing::Test {
protected:
    TempFolder folder;
    Loaded run;

    int load(const std::string& name, std::vector<uint16_t> addresses)
    {
        // Only these two options are replaced on each call; the rest of ctx stays as the last load
        // left it.
        run.ctx.options.source_name = folder.file(name);
        run.ctx.options.load_addresses = std::move(addresses);
        return load_image(run.ctx);
    }
    std::string input_line(const std::string& name) const
    {
        return "Input : " + folder.file(name) + " \n";
    }
};

TEST_F(LoadImage, KeepsAnExecuteAddressOnlyInsideTheImage)
{
    // 256 bytes at 0x1000 end at 0x1000 + 255 = 0x10FF. An execute address of 0x5000 lies outside,
    // which does not fail the load but leaves 0.
    folder.write("prog.dat", pattern_bytes(256));
    EXPECT_EQ(load("prog.dat", {0x1000, 0x5000}), kImageLoaded);
    EXPECT_EQ(run.ctx.image.execute_address, 0);
    EXPECT_EQ(run.ctx.image.end_address, 0x10FF);
    EXPECT_EQ(run.ctx.output_name, folder.file("prog.lst"));
    EXPECT_EQ(run.console.str(), input_line("prog.dat"));

    // The two edges: the address of the last byte is kept, the one just below the first byte is
    // dropped.
    EXPECT_EQ(load("prog.dat", {0x1000, 0x10FF}), kImageLoaded);
    EXPECT_EQ(run.ctx.image.execute_address, 0x10FF);
    EXPECT_EQ(load("prog.dat", {0x1000, 0x0FFF}), kImageLoaded);
    EXPECT_EQ(run.ctx.image.execute_address, 0);
    EXPECT_EQ(run.ctx.image.size(), 256u);  // each load starts from an empty image
}

TEST_F(LoadImage, FullImageOfSixtyFourKilobytes)
{
    // 70000 - 65536 = 4464 bytes find no address below 0x10000; they are left out and the load
    // still succeeds.
    folder.write("full.bin", pattern_bytes(70000));
    EXPECT_EQ(load("full.bin", {0, 0xFFFF}), kImageLoaded);
    EXPECT_EQ(run.ctx.image.size(), 65536u);
    EXPECT_EQ(run.ctx.image.end_address, 0xFFFF);
    EXPECT_EQ(run.ctx.image.execute_address, 0xFFFF);
}

TEST_F(LoadImage, Failures)
{
    folder.write("empty.bin", "");
    folder.write("PROG", "x");
    folder.write("prog.lst", "x");
    std::filesystem::create_directory(folder.file("dir.bin"));
    struct Case {
        std::string name;
        std::vector<uint16_t> addresses;
        std::string console;
    };
    // The expected texts also fix the order of the checks. An unfit name is refused before the
    // Input line is printed, and a missing address is reported before the lack of data, as the two
    // empty.bin cases show.
    const Case cases[] = {
        {"empty.bin", {0}, input_line("empty.bin") + "File no data.\n"},
        {"dir.bin", {0}, input_line("dir.bin") + "Invalid File Name.\n"},
        {"none.bin", {0}, input_line("none.bin") + "Invalid File Name.\n"},
        {"prog.lst", {0}, "Invalid Source File Name.\n"},
        {"PROG", {0}, "Invalid Source File Name.\n"},
        {"empty.bin", {}, input_line("empty.bin") + "Address not defined.\n"},
    };
    for (const auto& c : cases) {
        run.console.str("");
        EXPECT_EQ(load(c.name, c.addresses), kLoadFailed) << c.name;
        EXPECT_EQ(run.console.str(), c.console);
    }
}

TEST_F(LoadImage, ResetClearsWhatALoadSets)
{
    // Each field starts with a value unlike its cleared one. Note that pending_start clears to
    // 0xFFFF, not to 0.
    run.ctx.image.bytes = {1, 2, 3};
    run.ctx.image.bytes.resize(3);
    run.ctx.image.execute_address = 7;
    add_named_label(run.ctx.labels, "X", 0);
    run.ctx.labels.pending_start = 0x1234;
    run.ctx.state.cursor.address = 9;
    run.ctx.state.code_end_offset = 9;
    reset_run_state(run.ctx);
    EXPECT_TRUE(run.ctx.image.bytes.empty());
    EXPECT_EQ(run.ctx.image.size(), 0u);
    EXPECT_EQ(run.ctx.image.execute_address, 0);
    EXPECT_TRUE(run.ctx.labels.entries.empty());
    EXPECT_EQ(run.ctx.labels.pending_start, 0xFFFF);
    EXPECT_EQ(run.ctx.state.cursor.address, 0);
    EXPECT_EQ(run.ctx.state.code_end_offset, 0);
}

// Console and standard error share one stream here, so that the order of
// their lines shows: readers' and writers' warnings stand where they arose,
// a conversion's completion lines follow once its file is written.
TEST(LoadImageOrder, WarningsStandWhereTheyArose)
{
    TempFolder folder;
    folder.write("big.bin", pattern_bytes(300));
    std::ostringstream merged;
    RunContext ctx(merged, merged);
    ctx.options.source_name = folder.file("big.bin");
    // From 0xFF00 there is room for 0x10000 - 0xFF00 = 256 bytes, so 300 - 256 = 44 are cut off.
    ctx.options.load_addresses = {0xFF00, 0x1000};
    ctx.options.conversion = ConversionTarget::Bitmap;
    EXPECT_EQ(load_image(ctx), kConversionWritten);
    const std::string source = folder.file("big.bin");
    EXPECT_EQ(merged.str(),
              "Input : " + source + " \n"
              "hd61dis: warning: " + source + ": only the first 256 of its 300 bytes are read; "
              "the other 44 would lie above &HFFFF\n"
              "hd61dis: warning: " + source + ": execute address &H1000 lies outside the image "
              "(&HFF00-&HFFFF); none is used\n"
              "Pixel Size = 192 x 32\nBmp File Created.\n");

    merged.str("");
    folder.write("long.bin", pattern_bytes(2000));
    ctx.options.source_name = folder.file("long.bin");
    ctx.options.load_addresses = {0x1000};
    // The image ends at 0x1000 + 1999 = 0x17CF. A picture of 192 x 64 dots at one bit each takes
    // 1536 bytes, from 0x1100 up to 0x16FF, which leaves 0x17CF - 0x1700 + 1 = 208 bytes over.
    ctx.options.writer.bitmap_start = 0x1100;
    EXPECT_EQ(load_image(ctx), kConversionWritten);
    EXPECT_EQ(merged.str(), "Input : " + folder.file("long.bin") + " \n"
                            "hd61dis: warning: " + folder.file("long.bmp") +
                            ": the picture holds the 1536 bytes from &H1100; the 208 bytes from "
                            "&H1700 to &H17CF are not in it\n"
                            "Pixel Size = 192 x 64\nBmp File Created.\n");
}

}  // namespace
