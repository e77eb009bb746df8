/*
 * Runs the disassembler as a whole program inside a temporary folder and checks its console text,
 * its exit status and the files it leaves behind. Each test puts its input in a TempFolder, calls
 * run with the arguments and then compares entries with the expected names. Most console checks
 * match the full text, so one added or missing line fails them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/e2e_support.h"

namespace {


TEST(CommandLineE2E, RefusedCommandLinesPrintTheBannerAndOneMessage)
{
    struct Case {
        std::vector<std::string> args;
        // What must follow the banner; the comparison adds kBanner in front.
        std::string console;
    };
    // Only the MISSING.BIN case expects an "Input :" line. PROG.BIN is absent from the folder too,
    // yet "/Hex" is refused before any file is named.
    const Case cases[] = {
        {{"PROG.BIN", "/Hex"}, "Invalid Parameters.\n"},
        {{}, "Invalid Source File Name.\n"},
        {{"PROG", "/adr", "0"}, "Invalid Source File Name.\n"},
        {{"prog.lst"}, "Invalid Source File Name.\n"},
        {{"prog.s", "/nc", "/adr", "0"}, "Invalid Source File Name.\n"},
        {{"MISSING.BIN", "/adr", "0"}, "Input : MISSING.BIN \nInvalid File Name.\n"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        // These three sources exist, so their refusal comes from the name and not from a missing
        // file.
        folder.write("PROG", std::string(16, '\x11'));
        folder.write("prog.lst", std::string(16, '\x11'));
        folder.write("prog.s", std::string(16, '\x11'));
        const ToolRun run = folder.run(c.args);
        EXPECT_EQ(run.console, kBanner + c.console);
        EXPECT_EQ(run.exit_status, 1);
        // The same three names as before the run: a refused command line creates no output.
        // Uppercase sorts first.
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"PROG", "prog.lst", "prog.s"}));
    }
}

TEST(CommandLineE2E, VersionAndHelp)
{
    TempFolder folder;
    const ToolRun version = folder.run({"--version"});
    EXPECT_EQ(version.console, "hd61dis 1.0.0\n" + kBanner);
    EXPECT_EQ(version.exit_status, 0);
    EXPECT_EQ(folder.run({"PROG.BIN", "/s", "--version"}).console, version.console);

    const ToolRun help = folder.run({"--help"});
    EXPECT_EQ(help.exit_status, 0);
    // rfind with position 0 can match only at the start, so 0 means the help text begins with this
    // prefix.
    EXPECT_EQ(help.console.rfind(kBanner + "Usage: hd61dis SOURCE [switches] [options]\n", 0), 0u);
    // Every switch and every long option is taught, and the rules a new
    // user trips over first.
    for (const char* word :
         {"/hex", "/pj", "/db", "/bas", "/p ", "/q ", "/b ", "/c ", "/mono", "/bmp", "/adr", "/w ",
          "/nc", "/lo", "/s ", "/d ", "/d1", "/m ", "/ntab", "/lv0", "/img", "-o, --output FILE",
          "--symbols FILE", "--no-symbols", "--from FORM", "bin pbf bas pj ihex txt bmp", "--skip N",
          "--length N", "-q, --quiet", "-v, --verbose", "--strict", "--charset SET", "--eol lf",
          "--map-order ORDER", "-- before SOURCE", "SOURCE - reads standard input", "-h, --help", "--version", "need /adr START", "first /adr value is the execute address",
          "Symbol file:", "(\"&H7000\")", "Exit status:"}) {
        // The trailing space in words such as "/p " keeps "/pj" from satisfying them.
        EXPECT_NE(help.console.find(word), std::string::npos) << word;
    }
    EXPECT_EQ(folder.run({"-h"}).console, help.console);
    EXPECT_EQ(folder.run({"/?"}).console, help.console);
    EXPECT_EQ(folder.run({"PROG.BIN", "--help"}).console, help.console);
    // Options may stand before the source, "--help" as well.
    EXPECT_EQ(folder.run({"--help", "/x"}).console, help.console);
    EXPECT_EQ(folder.run({"-q", "--help"}).console, help.console);
    // PROG.BIN never existed here, so help needs no source and writes nothing.
    EXPECT_TRUE(folder.entries().empty());
}

TEST(CommandLineE2E, RawBinaryLoads)
{
    TempFolder folder;
    folder.write("PROG.BIN", std::string(64, '\x00'));
    const ToolRun run = folder.run({"PROG.BIN", "/adr", "&H1000"});
    EXPECT_EQ(run.console,
              kBanner + "Input : PROG.BIN \n PASS 1 END \n PASS 2 END\nDISASSEMBLY COMPLETE\n");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"PROG.BIN", "PROG.lst"}));
}

TEST(CommandLineE2E, ConversionIntoAFolderCannotBeCreated)
{
    TempFolder folder;
    folder.write("PROG.BIN", std::string(64, '\x01'));
    // The folder takes the output's name, which differs from the source's only in case, so the
    // test needs a case-sensitive file system.
    std::filesystem::create_directory(folder.file("PROG.bin"));
    const ToolRun run = folder.run({"PROG.BIN", "/b", "/adr", "0"});
    EXPECT_EQ(run.console, kBanner + "Input : PROG.BIN \nFile Create Error.\n");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"PROG.BIN", "PROG.bin"}));
}

}  // namespace
