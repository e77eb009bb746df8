// Windows file names through the Windows build: '\' between folders and a
// drive in front lead to the same files as the '/' names, outputs and
// pictures land beside the source, and headers carry the bare name.
// On POSIX a '\' is part of a file name, so these run for the Windows
// build alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/e2e_support.h"

namespace {

// Bytes with two picture areas: PIC at 3 and an unlabelled one at 11.
const std::string kImage = std::string("\x42\x3C\x00", 3) + std::string(8, '\x81') +
                           std::string(8, '\x3C') + std::string("\xF7", 1);
const std::string kSymbols = "PIC: SAB 3,10\n SAB 11,18\n";

class WindowsPaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!tool_runs_on_windows()) {
            GTEST_SKIP() << "only the Windows build parts names at '\\'";
        }
        std::filesystem::create_directory(folder.file("sub"));
        folder.write("sub/prog.bin", kImage);
        folder.write("symbol.h", kSymbols);
    }

    // A console or listing of the run on one source name, with every
    // mention of it turned into another.
    static std::string with_name(std::string text, const std::string& from, const std::string& to)
    {
        for (size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
        return text;
    }

    TempFolder folder;
};

TEST_F(WindowsPaths, ListingAndPicturesGoBesideTheSource)
{
    const ToolRun slashed = folder.run({"sub/prog.bin", "/adr", "0", "/img"});
    ASSERT_EQ(slashed.exit_status, 0) << slashed.console;
    const std::string listing = folder.read("sub/prog.lst");
    const std::string picture = folder.read("sub/PIC.bmp");
    const std::string unnamed = folder.read("sub/Img000B.bmp");
    for (const std::string source :
         {"sub\\prog.bin", "Z:sub\\prog.bin", ".\\sub\\..\\sub\\prog.bin"}) {
        SCOPED_TRACE(source);
        std::filesystem::remove(folder.file("sub/prog.lst"));
        std::filesystem::remove(folder.file("sub/PIC.bmp"));
        std::filesystem::remove(folder.file("sub/Img000B.bmp"));
        const ToolRun run = folder.run({source, "/adr", "0", "/img"});
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.console, with_name(slashed.console, "sub/prog.bin", source));
        EXPECT_EQ(folder.read("sub/prog.lst"), with_name(listing, "sub/prog.bin", source));
        EXPECT_EQ(folder.read("sub/PIC.bmp"), picture);
        EXPECT_EQ(folder.read("sub/Img000B.bmp"), unnamed);
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"sub", "symbol.h"}));
    }
}

TEST_F(WindowsPaths, HeadersCarryTheBareNameAndReadBack)
{
    folder.write("top.bin", kImage);
    struct Case {
        std::vector<std::string> args;
        const char* slashed_source;
        const char* output;
        const char* header;
    };
    const Case cases[] = {
        {{"Z:sub\\prog.bin", "/adr", "4096", "4097", "/p"}, "sub/prog.bin", "sub/prog.pbf",
         "PROG.EXE,4096,4115,4097\r\n"},
        {{"sub\\prog.bin", "/adr", "4096", "/bas"}, "sub/prog.bin", "sub/prog.bas",
         "999 DATA PROG.BIN,&H1000,&H1013,&H0\r\n"},
        {{"Z:top.bin", "/adr", "4096", "/p"}, "top.bin", "top.pbf", "TOP.BIN,4096,4115,0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::vector<std::string> slashed_args = c.args;
        slashed_args[0] = c.slashed_source;
        ASSERT_EQ(folder.run(slashed_args).exit_status, 0);
        const std::string slashed = folder.read(c.output);
        std::filesystem::remove(folder.file(c.output));
        const ToolRun run = folder.run(c.args);
        EXPECT_EQ(run.exit_status, 0) << run.console;
        EXPECT_EQ(folder.read(c.output), slashed);
        EXPECT_EQ(slashed.rfind(c.header, 0), 0u) << slashed;
    }
    std::filesystem::remove(folder.file("sub/prog.bin"));
    const ToolRun back = folder.run({"Z:.\\sub\\prog.pbf", "/b"});
    EXPECT_EQ(back.exit_status, 0) << back.console;
    EXPECT_EQ(folder.read("sub/prog.bin"), kImage);
}

}  // namespace
