// "--from asm" end to end: the real binary assembles sources written by
// its own "/nc" writer and by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/e2e_support.h"

namespace {

std::string example(const std::string& name)
{
    std::ifstream in(std::string(HD61DIS_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Layout {
    const char* name;
    std::vector<std::string> switches;
};

// The example's source, in both layouts and with and without "--exact",
// assembles to the example's bytes; "/p" gives the PBF that converting the
// bytes gives.
TEST(AssemblyEndToEnd, TheExampleSourceAssemblesToItsBytes)
{
    for (const Layout& layout : {Layout{"tabs", {}}, Layout{"blanks", {"/ntab"}},
                                 Layout{"exact tabs", {"--exact"}},
                                 Layout{"exact blanks", {"/ntab", "--exact"}}}) {
        TempFolder folder;
        folder.write("demo.bin", example("demo.bin"));
        folder.write("symbol.h", example("symbol.h"));
        std::vector<std::string> args = {"demo.bin", "/adr", "0x7000", "0x7000", "/nc", "-q"};
        args.insert(args.end(), layout.switches.begin(), layout.switches.end());
        ASSERT_EQ(folder.run(args).exit_status, 0) << layout.name;
        const ToolRun binary = folder.run({"demo.s", "--from", "asm", "/b", "-o", "again.bin", "-q"});
        EXPECT_EQ(binary.exit_status, 0) << binary.errors;
        EXPECT_EQ(folder.read("again.bin"), example("demo.bin")) << layout.name;
        ASSERT_EQ(folder.run({"demo.bin", "/adr", "0x7000", "0x7000", "/p", "-o", "x.pbf", "-q"})
                      .exit_status, 0);
        const std::string converted = folder.read("x.pbf");
        ASSERT_EQ(folder.run({"demo.s", "--from", "asm", "/p", "-o", "x.pbf", "-q"}).exit_status, 0);
        EXPECT_EQ(folder.read("x.pbf"), converted) << layout.name;
    }
}

// No switch disassembles what was assembled: the listing of the bytes.
TEST(AssemblyEndToEnd, WithoutASwitchTheResultIsDisassembled)
{
    TempFolder folder;
    folder.write("p.s", "\tORG\t&H7000\nGO:\tLD\t$5,100\n\tJR\tGO\n\tSTART\tGO\n");
    folder.write("p.bin", std::string("\x42\x05\x64\xB7\x84", 5));
    ASSERT_EQ(folder.run({"p.s", "--from", "asm", "-q"}).exit_status, 0);
    ASSERT_EQ(folder.run({"p.bin", "/adr", "0x7000", "0x7000", "-o", "bin.lst", "-q"}).exit_status, 0);
    std::string listing = folder.read("bin.lst");
    for (size_t at = listing.find("[p.bin]"); at != std::string::npos; at = listing.find("[p.bin]")) {
        listing.replace(at, 7, "[p.s]");
    }
    EXPECT_EQ(folder.read("p.lst"), listing);
}

// An error names the file and line, ends the run with status 1 and leaves
// no output behind.
TEST(AssemblyEndToEnd, AnErrorNamesTheLineAndWritesNothing)
{
    TempFolder folder;
    folder.write("bad.s", "\tORG\t0\n\tNOP\n\tLD\t$1,300\n");
    const ToolRun run = folder.run({"bad.s", "--from", "asm", "/b", "-q"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, "hd61dis: bad.s:3: no LD instruction takes the operands $1,300\n");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"bad.s"});
}

// Without "--from asm" a ".s" file keeps its meaning: a raw binary.
TEST(AssemblyEndToEnd, TheExtensionAloneKeepsItsMeaning)
{
    TempFolder folder;
    folder.write("p.s", "\tORG\t0\n");
    ASSERT_EQ(folder.run({"p.s", "/adr", "0", "/b", "-o", "p.bin", "-q"}).exit_status, 0);
    EXPECT_EQ(folder.read("p.bin"), "\tORG\t0\n");
}

// "/img" pictures come back through "#INCBIN" when their bands are full.
TEST(AssemblyEndToEnd, PicturesComeBackThroughIncbin)
{
    TempFolder folder;
    std::string bytes(64, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 37 + 5);
    }
    folder.write("p.bin", std::string("\xF8", 1) + bytes);
    folder.write("symbol.h", "LOGO: SAB &H7001,&H7040,16\n");
    ASSERT_EQ(folder.run({"p.bin", "/adr", "0x7000", "/nc", "/img", "-q"}).exit_status, 0);
    ASSERT_NE(folder.read("p.s").find("#INCBIN(LOGO.bmp)"), std::string::npos);
    const ToolRun run = folder.run({"p.s", "--from", "asm", "/b", "-o", "again.bin", "-q"});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(folder.read("again.bin"), folder.read("p.bin"));
}

// A source in another folder takes its pictures from beside it, not a
// picture of the same name in the current folder.
TEST(AssemblyEndToEnd, PicturesAreTakenFromBesideTheSource)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.file("sub"));
    std::string bytes(64, '\0');
    std::string other(64, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 37 + 5);
        other[i] = static_cast<char>(i * 11 + 3);
    }
    folder.write("sub/p.bin", std::string("\xF8", 1) + bytes);
    folder.write("q.bin", std::string("\xF8", 1) + other);
    folder.write("symbol.h", "LOGO: SAB &H7001,&H7040,16\n");
    ASSERT_EQ(folder.run({"sub/p.bin", "/adr", "0x7000", "/nc", "/img", "-q"}).exit_status, 0);
    ASSERT_EQ(folder.run({"q.bin", "/adr", "0x7000", "/nc", "/img", "-q"}).exit_status, 0);
    ASSERT_TRUE(folder.exists("sub/LOGO.bmp") && folder.exists("LOGO.bmp"));
    const ToolRun run = folder.run({"sub/p.s", "--from", "asm", "/b", "-o", "sub/again.bin", "-q"});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(folder.read("sub/again.bin"), folder.read("sub/p.bin"));
}

}  // namespace

namespace {

TEST(VerifyEndToEnd, SaysWhetherTheSourceGivesBackTheImage)
{
    TempFolder folder;
    folder.write("demo.bin", example("demo.bin"));
    folder.write("symbol.h", example("symbol.h"));
    const ToolRun same = folder.run({"demo.bin", "/adr", "0x7000", "0x7000", "/nc", "--verify", "-q"});
    EXPECT_EQ(same.exit_status, 0) << same.errors;
    EXPECT_EQ(same.console, "Verified: 46 bytes re-assemble identically.\n");
    // STL $16 with the unused k bits set: the text assembles to 12 10.
    folder.write("p.bin", std::string("\xF8\x12\x70", 3));
    const ToolRun differs = folder.run({"p.bin", "/adr", "0x7000", "/nc", "--verify", "-q", "--no-symbols"});
    EXPECT_EQ(differs.exit_status, 1);
    EXPECT_EQ(differs.console, "Verify failed at &H7002 (line 8 of p.s).\n");
    EXPECT_EQ(differs.errors, "hd61dis: p.s:8: the line at &H7001 assembles to 1210, the image "
                              "holds 1270\n");
    EXPECT_FALSE(folder.exists("p.s"));
}

TEST(VerifyEndToEnd, VerifyAndExactNeedTheSourceMode)
{
    TempFolder folder;
    folder.write("p.bin", std::string("\xF8", 1));
    const ToolRun run = folder.run({"p.bin", "/adr", "0", "--verify"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, "hd61dis: --verify: works on the assembler source of /nc; try 'hd61dis --help'\n");
    const ToolRun words = folder.run({"p.bin", "/adr", "0", "/nc", "/w", "&H100", "--exact"});
    EXPECT_EQ(words.exit_status, 1);
    EXPECT_NE(words.errors.find("--exact: is refused with /w"), std::string::npos);
}

}  // namespace
