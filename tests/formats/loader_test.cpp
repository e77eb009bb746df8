/*
 * Checks loading a plain binary file into the run context, first through read_binary on memory,
 * then through load_image on real files in a temporary folder. read_binary places the bytes from
 * the first load address and cuts them at the top of the address space. load_image adds the name
 * checks, the console lines, the output name and the test of the execute address. Results are read
 * from the context and from a captured console, and the last test checks that a reset clears what
 * earlier work left there.
 */
#include "formats/loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "support/e2e_support.h"

namespace {

std::string pattern_bytes(size_t count)
{
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i) {
        // The i / 256 term makes successive 256-byte pages differ, so bytes taken from the wrong
        // page are noticed.
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    }
    return bytes;
}

// The console must stay declared before the context, because members are initialised in that order
// and the context is built with it.
struct Loaded {
    std::ostringstream console;
    RunContext ctx{console};
};

TEST(ReadBinary, StopsAtTheTopOfTheAddressSpace)
{
    struct Case {
        size_t file_size;
        uint16_t start;
        uint32_t size;
        uint16_t end;
        uint16_t length;
    };
    // The size is the smaller of the file size and 65536 minus the start: from 0xF000 there is
    // room for 4096 of the 8192 bytes. The rest of the file is dropped without a message.
    const Case cases[] = {
        {8192, 0xF000, 4096, 0xFFFF, 4096},
        {1, 0, 1, 0, 1},
        {65536 + 10, 0, 65536, 0xFFFF, 0},  // the full image: length 65536 held as 0
        {65536, 0, 65536, 0xFFFF, 0},
        {3, 0xFFFF, 1, 0xFFFF, 1},
    };
    for (const auto& c : cases) {
        const std::string file = pattern_bytes(c.file_size);
        Loaded run;
        run.ctx.options.load_addresses = {c.start};
        InputSource source = memory_source(file);
        ASSERT_EQ(read_binary(run.ctx, source), 0);
        const WorkImage& image = run.ctx.image;
        EXPECT_EQ(image.start_address, c.start);
        EXPECT_EQ(image.size, c.size) << c.file_size;
        EXPECT_EQ(image.end_address, c.end) << c.file_size;
        EXPECT_EQ(image.length, c.length) << c.file_size;
        EXPECT_EQ(image.execute_address, 0);
        EXPECT_EQ(std::string(image.bytes.begin(), image.bytes.end()), file.substr(0, c.size));
        EXPECT_EQ(run.console.str(), "");
    }
}

TEST(ReadBinary, TakesTheExecuteAddressAndNeedsAStart)
{
    Loaded run;
    // The first address is the start and the second the execute address; the third leaves both as
    // they are.
    run.ctx.options.load_addresses = {0x1000, 0x1004, 0x2000};
    const std::string file(16, 'x');
    InputSource source = memory_source(file);
    ASSERT_EQ(read_binary(run.ctx, source), 0);
    EXPECT_EQ(run.ctx.image.execute_address, 0x1004);

    Loaded none;
    InputSource other = memory_source(file);
    // read_binary reports success as 0 and a missing start address as 1.
    EXPECT_EQ(read_binary(none.ctx, other), 1);
    EXPECT_EQ(none.console.str(), "Address not defined.\n");
}

class LoadImage : public ::testing::Test {
protected:
    TempFolder folder;
    Loaded run;

    // Each call reuses the same context, so a test with several loads also shows whether anything
    // is carried over from the load before.
    int load(const std::string& name, std::vector<uint16_t> addresses)
    {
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
    folder.write("prog.dat", pattern_bytes(256));
    // 256 bytes from 0x1000 end at 0x10FF, so 0x5000 lies outside and the execute address falls
    // back to 0 without a warning.
    EXPECT_EQ(load("prog.dat", {0x1000, 0x5000}), kImageLoaded);
    EXPECT_EQ(run.ctx.image.execute_address, 0);
    EXPECT_EQ(run.ctx.image.end_address, 0x10FF);
    EXPECT_EQ(run.ctx.output_name, folder.file("prog.lst"));
    EXPECT_EQ(run.console.str(), input_line("prog.dat"));

    // Both edges are tried: 0x10FF is the last byte and is kept, 0x0FFF is one below the start and
    // is dropped.
    EXPECT_EQ(load("prog.dat", {0x1000, 0x10FF}), kImageLoaded);
    EXPECT_EQ(run.ctx.image.execute_address, 0x10FF);
    EXPECT_EQ(load("prog.dat", {0x1000, 0x0FFF}), kImageLoaded);
    EXPECT_EQ(run.ctx.image.execute_address, 0);
    EXPECT_EQ(run.ctx.image.size, 256u);  // each load starts from an empty image
}

TEST_F(LoadImage, FullImageOfSixtyFourKilobytes)
{
    folder.write("full.bin", pattern_bytes(70000));
    // The 70000 bytes are cut to 65536. The 16-bit length would be 0 here, yet 0xFFFF must still
    // count as inside the image.
    EXPECT_EQ(load("full.bin", {0, 0xFFFF}), kImageLoaded);
    EXPECT_EQ(run.ctx.image.size, 65536u);
    EXPECT_EQ(run.ctx.image.end_address, 0xFFFF);
    EXPECT_EQ(run.ctx.image.execute_address, 0xFFFF);
}

TEST_F(LoadImage, Failures)
{
    folder.write("empty.bin", "");
    // PROG and prog.lst do exist, so their refusal comes from the name: one has no extension, the
    // other would be its own output. It also comes before the "Input" line is printed.
    folder.write("PROG", "x");
    folder.write("prog.lst", "x");
    std::filesystem::create_directory(folder.file("dir.bin"));
    struct Case {
        std::string name;
        std::vector<uint16_t> addresses;
        std::string console;
    };
    // The last case shows the order of the checks: a missing address is reported before the file
    // is found to be empty.
    const Case cases[] = {
        {"empty.bin", {0}, input_line("empty.bin") + "File no data.\n"},
        {"dir.bin", {0}, input_line("dir.bin") + "Invalid File Name.\n"},
        {"none.bin", {0}, input_line("none.bin") + "Invalid File Name.\n"},
        {"prog.lst", {0}, "Invalid Source File Name.\n"},
        {"PROG", {0}, "Invalid Source File Name.\n"},
        {"empty.bin", {}, input_line("empty.bin") + "Address not defined.\n"},
    };
    for (const auto& c : cases) {
        // The console collects over all cases, so it is emptied before each load.
        run.console.str("");
        EXPECT_EQ(load(c.name, c.addresses), kLoadFailed) << c.name;
        EXPECT_EQ(run.console.str(), c.console);
    }
}

TEST_F(LoadImage, ResetClearsWhatALoadSets)
{
    // Every field is set to something other than its reset value, otherwise the checks below would
    // pass without a reset.
    run.ctx.image.bytes = {1, 2, 3};
    run.ctx.image.size = 3;
    run.ctx.image.execute_address = 7;
    run.ctx.labels.entries.push_back(LabelEntry{});
    run.ctx.labels.label_count = 1;
    run.ctx.labels.pending_start = 0x1234;
    run.ctx.state.cursor.address = 9;
    run.ctx.state.code_end_offset = 9;
    run.ctx.conditions.depth = 3;
    run.ctx.conditions.stack[2] = 1;
    reset_run_state(run.ctx);
    EXPECT_TRUE(run.ctx.image.bytes.empty());
    EXPECT_EQ(run.ctx.image.size, 0u);
    EXPECT_EQ(run.ctx.image.execute_address, 0);
    EXPECT_TRUE(run.ctx.labels.entries.empty());
    EXPECT_EQ(run.ctx.labels.label_count, 0u);
    // The cleared value here is 0xFFFF, not 0.
    EXPECT_EQ(run.ctx.labels.pending_start, 0xFFFF);
    EXPECT_EQ(run.ctx.state.cursor.address, 0);
    EXPECT_EQ(run.ctx.state.code_end_offset, 0);
    EXPECT_EQ(run.ctx.conditions.depth, 0);
    // The entries of the stack are cleared too, not just its depth.
    EXPECT_EQ(run.ctx.conditions.stack[2], 0);
}

}  // namespace
