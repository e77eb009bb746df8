#include <gtest/gtest.h>

#include <filesystem>

#include "support/e2e_support.h"

namespace {

const std::string kBanner = "HD61700 DISASSEMBLER FOR DOS Rev 0.30\n";

TEST(CommandLineE2E, RefusedCommandLinesPrintTheBannerAndOneMessage)
{
    struct Case {
        std::vector<std::string> args;
        std::string console;
    };
    const Case cases[] = {
        {{"PROG.BIN", "/s", "/s", "/s", "/s", "/s", "/s", "/s", "/s"}, "Invalid Parameters.\n"},
        {{"PROG.BIN", "/Hex"}, "Invalid Parameters.\n"},
        {{}, "Invalid Source File Name.\n"},
        {{"PROG", "/adr", "0"}, "Invalid Source File Name.\n"},
        {{"prog.lst"}, "Invalid Source File Name.\n"},
        {{"prog.s", "/nc", "/adr", "0"}, "Invalid Source File Name.\n"},
        {{"MISSING.BIN", "/adr", "0"}, "Input : MISSING.BIN \nInvalid File Name.\n"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        folder.write("PROG", std::string(16, '\x11'));
        folder.write("prog.lst", std::string(16, '\x11'));
        folder.write("prog.s", std::string(16, '\x11'));
        const ToolRun run = folder.run(c.args);
        EXPECT_EQ(run.console, kBanner + c.console);
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"PROG", "prog.lst", "prog.s"}));
    }
}

TEST(CommandLineE2E, VersionAndHelp)
{
    TempFolder folder;
    const ToolRun version = folder.run({"--version"});
    EXPECT_EQ(version.console, kBanner);
    EXPECT_EQ(version.exit_status, 0);

    const ToolRun help = folder.run({"--help"});
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_EQ(help.console,
              kBanner +
                  "Usage: hd61dis source.ext [switches]\n"
                  "  sources: .PBF .BAS .HEX .TXT .BMP, anything else is raw binary\n"
                  "  /hex   convert to Intel HEX (.hex, or .hx from a .HEX source)\n"
                  "  /pj    convert to PJ HEX (.hex, or .hx from a .HEX source)\n"
                  "  /db    convert to DB assembler source (.lst, with /nc .s)\n"
                  "  /bas   convert to BASIC DATA lines (.bas)\n"
                  "  /p     convert to PBF (.pbf)\n"
                  "  /q     convert to quick-loader DATA lines (.ql)\n"
                  "  /b     convert to raw binary (.bin)\n"
                  "  /c     convert to C source (.c)\n"
                  "  /mono  [adr]  convert to a monochrome BMP picture (.bmp) from adr\n"
                  "  /bmp   [adr]  convert to a BMP picture (.bmp) from adr\n"
                  "  /adr   [start [execute]]  load and execute addresses\n"
                  "  /w     [last]  word-wide code up to last (whole image without; above &H8000 off)\n"
                  "  /nc    write assembler source (.s) instead of a listing\n"
                  "  /lo    name labels inside instructions as offsets\n"
                  "  /s     start disassembly at the execute address\n"
                  "  /d     with /s: end at two zero bytes, the rest as DB lines\n"
                  "  /d1    as /d, also ending at an undefined instruction\n"
                  "  /m     split instructions that hold a call label inside\n"
                  "  /ntab  pad fields with blanks instead of tabs\n"
                  "  /lv0   write $SX, $SY, $SZ for the specific index registers\n"
                  "  /img   write bit-pattern data areas as BMP files\n"
                  "  numbers: decimal, &H or 0x hexadecimal, &B binary, \"c\" or \"cc\"\n"
                  "Exit status: 0 after a disassembly or a conversion, 1 after a failure.\n");
    EXPECT_EQ(folder.run({"-h"}).console, help.console);
    EXPECT_EQ(folder.run({"/?"}).console, help.console);
    // With anything more, --help is a source name like any other.
    EXPECT_EQ(folder.run({"--help", "/x"}).console, kBanner + "Invalid Parameters.\n");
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
    std::filesystem::create_directory(folder.file("PROG.bin"));
    const ToolRun run = folder.run({"PROG.BIN", "/b", "/adr", "0"});
    EXPECT_EQ(run.console, kBanner + "Input : PROG.BIN \nFile Create Error.\n");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"PROG.BIN", "PROG.bin"}));
}

}  // namespace
