// Sources that give back their image: the START line names a label the
// source defines, "--verify" checks bytes and execute address before any
// file is committed, and the pictures a source reads are named and their
// failures explained. Through the real binary.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/e2e_support.h"

namespace {

// LD $1,2 and thirteen RTN: the execute address 0x7003 is the first RTN.
std::string start_image()
{
    // The lengths add up to 3 + 13 = 16, the count that expect_same_program looks for in the
    // verify message. Loaded at &H7000, the LD takes &H7000 to &H7002, which puts the first RTN at
    // &H7003.
    return std::string("\x42\x01\x02", 3) + std::string(13, '\xF7');
}

// The PBF of an image and of the source made from it, written from each.
void expect_same_program(const TempFolder& folder, const std::vector<std::string>& source_args)
{
    // The caller's arguments must read s.bin, which holds start_image(), at 0x7000 with execute
    // address 0x7003 and ask for "/nc". The runs below repeat those addresses and expect the
    // source in s.s.
    std::vector<std::string> args = source_args;
    args.insert(args.end(), {"--verify", "-q"});
    const ToolRun made = folder.run(args);
    EXPECT_EQ(made.exit_status, 0) << made.errors;
    EXPECT_EQ(made.console, "Verified: 16 bytes re-assemble identically.\n");
    ASSERT_EQ(folder.run({"s.bin", "/adr", "0x7000", "0x7003", "/p"}).exit_status, 0);
    const std::string from_image = folder.read("s.pbf");
    // The image and the source share the stem s, so both runs write s.pbf. Removing the first one
    // ensures that the comparison reads what the second run wrote.
    std::filesystem::remove(folder.file("s.pbf"));
    ASSERT_EQ(folder.run({"s.s", "--from", "asm", "/p"}).exit_status, 0);
    EXPECT_EQ(folder.read("s.pbf"), from_image);
}

TEST(VerifiedSource, AStartLabelElsewhereIsRenamed)
{
    // The renaming has to work in the default source as well as in the exact one, and both are
    // held to the same lines below.
    for (const bool exact : {true, false}) {
        SCOPED_TRACE(exact);
        TempFolder folder;
        folder.write("s.bin", start_image());
        // The symbol file gives START to &H7008 while the command line sets the execute address to
        // &H7003, so two addresses claim one name.
        folder.write("symbol.h", "START: EQU &H7008\r\n");
        std::vector<std::string> args{"s.bin", "/adr", "0x7000", "0x7003", "/nc"};
        if (exact) args.push_back("--exact");
        expect_same_program(folder, args);
        const std::string source = folder.read("s.s");
        // START: comes right after the three-byte LD at &H7000 and so marks &H7003, the execute
        // address. The symbol file's label gives way and is written as START_.
        EXPECT_NE(source.find("START\tSTART\r\n\r\n\tLD\t$1,2\r\nSTART:\t\r\n"), std::string::npos);
        EXPECT_NE(source.find("START_:\t\r\n"), std::string::npos);
    }
}

TEST(VerifiedSource, TheStartLabelIsDefinedBesideAnotherName)
{
    TempFolder folder;
    folder.write("demo.bin", std::string("\x42\x01\x02\xF7", 4));
    // MAIN already names &H7000, which is also the execute address. The label keeps its name in
    // the code, and START is defined through it as MAIN+0, so that the START line has a name to
    // refer to.
    folder.write("symbol.h", "MAIN: EQU &H7000\r\n");
    const ToolRun run = folder.run({"demo.bin", "/adr", "0x7000", "0x7000", "/nc", "--verify", "-q"});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(run.console, "Verified: 4 bytes re-assemble identically.\n");
    EXPECT_EQ(folder.read("demo.s"),
              crlf("\n;HD61700 DISASSEMBLER FOR DOS Rev 0.30 - DISASSEMBLY LIST OF [demo.bin]\n"
                   "\nSTART:\tEQU\tMAIN+0\t;\n\nORG\t&H7000\n\nSTART\tSTART\n\nMAIN:\t\n"
                   "\tLD\t$1,2\n\tRTN\t\n"));
}

bool is_temporary(const std::string& name)
{
    // Searching backwards from position 0 can match at the very beginning only, which makes this a
    // test for a prefix: "p.s" gives npos and so false.
    return name.rfind(".hd61dis-", 0) == 0;
}

// NOP, then STL $16 with unused bits set (its text assembles to 12 10),
// then eight bytes of bit patterns drawn as PIC.bmp with "/img".
const std::string kMismatch = std::string("\xF8\x12\x70", 3) + std::string(8, '\x81');

TEST(VerifiedSource, AFailedCheckReplacesNothing)
{
    TempFolder folder;
    folder.write("p.bin", kMismatch);
    // The area covers the eight 81 bytes: three bytes come before it, so it runs from &H7003 to
    // &H700A.
    folder.write("symbol.h", "PIC: SAB &H7003,&H700A\n");
    // A file already stands in the place of each of the three outputs, so an early write to any of
    // them would destroy the text "older".
    folder.write("p.s", "older");
    folder.write("PIC.bmp", "older");
    folder.write("p.sym", "older");
    const ToolRun run = folder.run({"p.bin", "/adr", "0x7000", "/nc", "/img", "--verify",
                                    "--export-symbols", "p.sym", "-q"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.console, "Verify failed at &H7002 (line 8 of p.s).\n");
    EXPECT_EQ(run.errors, "hd61dis: p.s:8: the line at &H7001 assembles to 1210, the image holds "
                          "1270\nhd61dis: p.s: --exact writes a source that assembles to the "
                          "image's own bytes\n");
    for (const char* name : {"p.s", "PIC.bmp", "p.sym"}) {
        EXPECT_EQ(folder.read(name), "older") << name;
    }
    // Keeping the old files is not enough; the run must also clear away whatever it had prepared
    // under a temporary name.
    for (const std::string& name : folder.entries()) {
        EXPECT_FALSE(is_temporary(name)) << name;
    }
}

TEST(VerifiedSource, VerboseRunsNameEveryPictureReadBack)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.file("sub"));
    folder.write("sub/p.bin", std::string("\xF7", 1) + std::string(8, '\x81'));
    folder.write("symbol.h", "PIC: SAB 1,8\n");
    ToolRun run = folder.run({"sub/p.bin", "/adr", "0", "/nc", "/img", "--verify", "-q", "-v"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.console, "Verified: 9 bytes re-assemble identically.\n");
    // The order matters here: PIC.bmp is reported as read before the two "wrote" lines, because
    // the check comes before the files are committed. The message already uses the picture's final
    // path.
    EXPECT_EQ(run.errors, "hd61dis: reading symbols from symbol.h\nhd61dis: reading sub/p.bin\n"
                          "hd61dis: reading sub/PIC.bmp\nhd61dis: wrote sub/p.s\n"
                          "hd61dis: wrote sub/PIC.bmp\n");
    // The folder still holds symbol.h, yet the messages below do not mention it, since a
    // conversion to bytes reads no names.
    run = folder.run({"sub/p.s", "--from", "asm", "/b", "-o", "again.bin", "-q", "-v"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, "hd61dis: reading sub/p.s\nhd61dis: reading sub/PIC.bmp\n"
                          "hd61dis: wrote again.bin\n");
    EXPECT_EQ(folder.read("again.bin"), folder.read("sub/p.bin"));
}

// The what field both labels the case and selects the obstacle that the test sets up; posix_only
// marks the cases skipped when the tool runs on Windows.
struct PictureInTheWay {
    const char* what;
    bool posix_only;
    std::string reason;
};

// An "#INCBIN" that cannot be read says why, of the picture beside the
// source, though none stands in the current folder either.
TEST(VerifiedSource, APictureThatCannotBeReadSaysWhy)
{
    const std::vector<PictureInTheWay> cases{
        {"folder", false, "not a regular file"},
        {"fifo", true, "not a regular file"},
        {"device", true, "not a regular file"},
        {"loop", true, "a loop of links"},
        {"none", false, "no such file"},
    };
    for (const PictureInTheWay& in_the_way : cases) {
        SCOPED_TRACE(in_the_way.what);
        if (in_the_way.posix_only && tool_runs_on_windows()) continue;
        TempFolder folder;
        std::filesystem::create_directory(folder.file("sub"));
        // The "#INCBIN" stands on the second line, which is the 2 in the expected message.
        folder.write("sub/p.s", "ORG 0\r\n#INCBIN(D.bmp)\r\nRTN\r\n");
        const std::string picture = folder.file("sub/D.bmp");
        const std::string what = in_the_way.what;
        if (what == "folder") std::filesystem::create_directory(picture);
        if (what == "fifo") {
            // Opening a FIFO for reading normally blocks until a writer appears, and none does
            // here, so the tool has to look at the kind of file first.
            ASSERT_EQ(mkfifo(picture.c_str(), 0644), 0);
        }
        if (what == "device") {
            // Reading /dev/zero has no end, so this case too depends on the kind of file being
            // checked before its contents are read.
            ASSERT_EQ(symlink("/dev/zero", picture.c_str()), 0);
        }
        if (what == "loop") {
            // The two links point at each other, D.bmp to E.bmp and back. Their relative targets
            // are resolved inside sub, where both links lie.
            ASSERT_EQ(symlink("E.bmp", picture.c_str()), 0);
            ASSERT_EQ(symlink("D.bmp", folder.file("sub/E.bmp").c_str()), 0);
        }
        const ToolRun run = folder.run({"sub/p.s", "--from", "asm", "/b", "-o", "x.bin", "-q"}, 30);
        EXPECT_EQ(run.exit_status, 1);
        // The picture is named as the source writes it, D.bmp, while the source itself is named by
        // its path. For "none" no branch above applies, so nothing stands at that path.
        EXPECT_EQ(run.errors, "hd61dis: sub/p.s:2: D.bmp: " + in_the_way.reason + "\n");
        EXPECT_FALSE(folder.exists("x.bin"));
    }
}

}  // namespace
