// "--from asm" end to end: the real binary assembles sources written by
// its own "/nc" writer and by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/e2e_support.h"

namespace {

// Reads the file in binary mode so that the image bytes arrive without line-end translation. A
// file that cannot be opened gives an empty string and no error here, so a wrong path shows up
// later as a failed run or comparison.
std::string example(const std::string& name)
{
    std::ifstream in(std::string(HD61DIS_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One way of writing the source: the name labels failure messages, and the switches are appended
// to the common "/nc" command line.
struct Layout {
    const char* name;
    std::vector<std::string> switches;
};

// The example's source, in both layouts and with and without "--exact",
// assembles to the example's bytes; "/p" gives the PBF that converting the
// bytes gives.
TEST(AssemblyEndToEnd, TheExampleSourceAssemblesToItsBytes)
{
    // The four entries cross the two layouts with "--exact" off and on. A new folder for every
    // pass keeps a demo.s of an earlier layout from being assembled by mistake.
    for (const Layout& layout : {Layout{"tabs", {}}, Layout{"blanks", {"/ntab"}},
                                 Layout{"exact tabs", {"--exact"}},
                                 Layout{"exact blanks", {"/ntab", "--exact"}}}) {
        TempFolder folder;
        folder.write("demo.bin", example("demo.bin"));
        folder.write("symbol.h", example("symbol.h"));
        // After "/adr" come the load address and then the execute address. Without "-o" the source
        // takes the input's stem, which is why the next run reads demo.s.
        std::vector<std::string> args = {"demo.bin", "/adr", "0x7000", "0x7000", "/nc", "-q"};
        args.insert(args.end(), layout.switches.begin(), layout.switches.end());
        ASSERT_EQ(folder.run(args).exit_status, 0) << layout.name;
        const ToolRun binary = folder.run({"demo.s", "--from", "asm", "/b", "-o", "again.bin", "-q"});
        EXPECT_EQ(binary.exit_status, 0) << binary.errors;
        EXPECT_EQ(folder.read("again.bin"), example("demo.bin")) << layout.name;
        // Both "/p" runs write to x.pbf, so the first result has to be read into converted before
        // the second run replaces it.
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
    // The five bytes of p.bin are the program worked out by hand. LD $5,100 is 42 05 64, as 100 is
    // &H64. JR GO is B7 84: the second byte stands at &H7004, and &H80 marks a jump back, here by
    // 4, to &H7000.
    TempFolder folder;
    folder.write("p.s", "\tORG\t&H7000\nGO:\tLD\t$5,100\n\tJR\tGO\n\tSTART\tGO\n");
    folder.write("p.bin", std::string("\x42\x05\x64\xB7\x84", 5));
    // The source's names are the run's, as if a symbol file gave them.
    folder.write("go.h", "GO: EQU &H7000\n");
    // The symbols lie in go.h because a symbol.h in the folder is picked up without a switch. This
    // run therefore takes GO from the source alone, while the next one is handed the name by
    // "--symbols".
    ASSERT_EQ(folder.run({"p.s", "--from", "asm", "-q"}).exit_status, 0);
    // The explicit "-o" keeps this listing apart from p.lst, which the first run wrote and which
    // is compared below.
    ASSERT_EQ(folder.run({"p.bin", "/adr", "0x7000", "0x7000", "-o", "bin.lst", "-q", "--symbols", "go.h"})
                  .exit_status,
              0);
    std::string listing = folder.read("bin.lst");
    // The headings quote the input's name, the one expected difference between the two listings.
    // The loop ends because the replacement does not contain the text searched for; 7 is the
    // length of "[p.bin]".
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
    // Comparing the whole folder also catches a partly written or temporary file, whatever its
    // name.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"bad.s"});
}

// Without "--from asm" a ".s" file keeps its meaning: a raw binary.
TEST(AssemblyEndToEnd, TheExtensionAloneKeepsItsMeaning)
{
    TempFolder folder;
    folder.write("p.s", "\tORG\t0\n");
    // As a raw binary the seven characters of the text are seven bytes of image, and "/b" hands
    // them back unchanged. Had the file been assembled, the lone ORG would have given no bytes.
    ASSERT_EQ(folder.run({"p.s", "/adr", "0", "/b", "-o", "p.bin", "-q"}).exit_status, 0);
    EXPECT_EQ(folder.read("p.bin"), "\tORG\t0\n");
}

// "/img" pictures come back through "#INCBIN" when their bands are full.
TEST(AssemblyEndToEnd, PicturesComeBackThroughIncbin)
{
    TempFolder folder;
    std::string bytes(64, '\0');
    // The factor 37 is odd, so the 64 values are all different modulo 256: 5, 42, 79 and so on.
    // Bytes that a picture swaps or moves would therefore show in the comparison.
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 37 + 5);
    }
    // The leading F8 is a NOP at &H7000, so the picture begins at &H7001. Its 64 bytes end at
    // &H7040 and fill four bands of 16, with no short band left over.
    folder.write("p.bin", std::string("\xF8", 1) + bytes);
    folder.write("symbol.h", "LOGO: SAB &H7001,&H7040,16\n");
    ASSERT_EQ(folder.run({"p.bin", "/adr", "0x7000", "/nc", "/img", "-q"}).exit_status, 0);
    // Without this check the test could pass on a source that holds the bytes as plain data lines
    // and reads no picture.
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
    // The two patterns start differently, 5, 42, 79 against 3, 14, 25, so taking the wrong
    // LOGO.bmp changes the assembled bytes.
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 37 + 5);
        other[i] = static_cast<char>(i * 11 + 3);
    }
    folder.write("sub/p.bin", std::string("\xF8", 1) + bytes);
    folder.write("q.bin", std::string("\xF8", 1) + other);
    // The symbol file is looked for in the current folder, not beside the input, so this one names
    // the area LOGO for both images.
    folder.write("symbol.h", "LOGO: SAB &H7001,&H7040,16\n");
    ASSERT_EQ(folder.run({"sub/p.bin", "/adr", "0x7000", "/nc", "/img", "-q"}).exit_status, 0);
    ASSERT_EQ(folder.run({"q.bin", "/adr", "0x7000", "/nc", "/img", "-q"}).exit_status, 0);
    // Both pictures have to exist before the source is assembled; with one alone, the run would
    // have no wrong picture to choose.
    ASSERT_TRUE(folder.exists("sub/LOGO.bmp") && folder.exists("LOGO.bmp"));
    // The tool still runs in the outer folder, where the other LOGO.bmp lies, so a name resolved
    // against the current folder would find that one.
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
    // The image and its symbols are the same as in the round trip above, but here the tool does
    // the comparison itself and reports it on the console. The count of 46 is the size of demo.bin
    // and has to follow any change to the example.
    const ToolRun same = folder.run({"demo.bin", "/adr", "0x7000", "0x7000", "/nc", "--verify", "-q"});
    EXPECT_EQ(same.exit_status, 0) << same.errors;
    EXPECT_EQ(same.console, "Verified: 46 bytes re-assemble identically.\n");
    // STL $16 with the unused k bits set: the text assembles to 12 10.
    folder.write("p.bin", std::string("\xF8\x12\x70", 3));
    // The symbol.h of the example is still in the folder, and "--no-symbols" keeps its names out
    // of this run.
    const ToolRun differs = folder.run({"p.bin", "/adr", "0x7000", "/nc", "--verify", "-q", "--no-symbols"});
    EXPECT_EQ(differs.exit_status, 1);
    // The console names the first differing byte, &H7002, where 10 stands against 70. The error
    // text names &H7001 instead, where the instruction on that line begins.
    EXPECT_EQ(differs.console, "Verify failed at &H7002 (line 8 of p.s).\n");
    EXPECT_EQ(differs.errors, "hd61dis: p.s:8: the line at &H7001 assembles to 1210, the image "
                              "holds 1270\nhd61dis: p.s: --exact writes a source that assembles to the image's own bytes\n");
    // A failed check must not leave the source behind, or it could be taken for a good one.
    EXPECT_FALSE(folder.exists("p.s"));
}

TEST(VerifyEndToEnd, VerifyAndExactNeedTheSourceMode)
{
    TempFolder folder;
    folder.write("p.bin", std::string("\xF8", 1));
    // Without "/nc" there is no source to assemble again, so the switch is refused instead of
    // being ignored.
    const ToolRun run = folder.run({"p.bin", "/adr", "0", "--verify"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, "hd61dis: --verify: works on the assembler source of /nc; try 'hd61dis --help'\n");
    const ToolRun words = folder.run({"p.bin", "/adr", "0", "/nc", "/w", "&H100", "--exact"});
    EXPECT_EQ(words.exit_status, 1);
    // Only the part that names the two clashing switches is compared, which leaves the rest of the
    // message free to change.
    EXPECT_NE(words.errors.find("--exact: is refused with /w"), std::string::npos);
}

}  // namespace

namespace {

// An edited copy of the example: names of its own, a name outside the
// image, data lines of every kind.
const std::string kEditedSource =
    "; an edited copy of the example\n"
    "COUNT:\tEQU\t5\t\t; how many letters\n"
    "SCREEN:\tEQU\t&H0400\t\t; outside the image\n"
    "\tORG\t&H7000\n"
    "\tSTART\tMAIN\n"
    "MAIN:\tLD\t$0,COUNT\n"
    "LOOP:\t\t\t\t; counts the calls down\n"
    "\tCAL\tPRINT\n"
    "\tSB\t$0,1\n"
    "\tJR\tNZ,LOOP\n"
    "\tLDW\t$1,TABLE\n"
    "\tJP\t$1\n"
    "\tRTN\n"
    "PRINT:\tLD\t$2,66\t\t; prints one character\n"
    "\tJP\tZ,DONE\n"
    "\tNOP\n"
    "\tNOP\n"
    "DONE:\tRTN\n"
    "\tNOP\n"
    "TABLE:\tDW\tPRINT,DONE\t; jump table\n"
    "HELLO:\tDB\t\"HELLO\"\n"
    "\tDB\t0\n"
    "FACE:\tDB\t&B00111100,&B01000010\n"
    "\tDB\t&B10100101\n"
    "BUF:\tDS\t3\n";

// The listing of an edited source shows its names, comments and data
// lines, and its source file and exported symbols carry them on.
TEST(AssemblyEndToEnd, TheListingOfAnEditedSourceShowsItsNames)
{
    TempFolder folder;
    folder.write("e.s", kEditedSource);
    // "--no-symbols" leaves the source as the one origin of names, and the fixed layout and
    // character set make the listing comparable as a whole text. The exported e.sym is used again
    // further down.
    const ToolRun run = folder.run({"e.s", "--from", "asm", "--no-symbols", "-q", "/ntab", "--charset", "ascii",
                                    "--export-symbols", "e.sym"});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    // COUNT and SCREEN appear in the map alone, as the operand of LD is listed as the number 5. A
    // label's comment is repeated where the label is used. DW is split into one line a word,
    // stored low byte first: 12 70 is &H7012, PRINT. START is added for the execute address, and
    // BUF's three bytes from &H7029 give the end address &H702B.
    EXPECT_EQ(folder.read("e.lst"), crlf(
        "HD61700 DISASSEMBLER FOR DOS Rev 0.30 - DISASSEMBLY LIST OF [e.s]\n"
        "7000:                    MAIN:     \n"
        "7000: 420005    \"B..\"              LD      $0,5\n"
        "7003:                    LOOP:                                  ; counts the calls down\n"
        "7003: 771270    \"w.p\"              CAL     PRINT                 ; prints one character\n"
        "7006: 490001    \"I..\"              SB      $0,1\n"
        "7009: B487      \"..\"               JR      NZ,LOOP               ; counts the calls down\n"
        "700B: D1011C70  \"...p\"             LDW     $1,TABLE              ; jump table\n"
        "700F: DE01      \"..\"               JP      $1\n"
        "7011: F7        \".\"                RTN     \n"
        "7012:                    PRINT:                                ; prints one character\n"
        "7012: 420242    \"B.B\"              LD      $2,66\n"
        "7015: 301A70    \"0.p\"              JP      Z,DONE\n"
        "7018: F8        \".\"                NOP     \n"
        "7019: F8        \".\"                NOP     \n"
        "701A:                    DONE:     \n"
        "701A: F7        \".\"                RTN     \n"
        "701B: F8        \".\"                NOP     \n"
        "701C:                    TABLE:                                ; jump table\n"
        "701C: 1270      \".p\"               DW      PRINT                 ; prints one character\n"
        "701E: 1A70      \".p\"               DW      DONE\n"
        "7020:                    HELLO:    \n"
        "7020: 48454C4C  \"HELL\"             DB      \"HELLO\"\n"
        "7024: 4F        \"O\"                        \n"
        "7025: 00        \".\"                DB      &H00\n"
        "7026:                    FACE:     \n"
        "7026: 3C        \"<\"                DB      &B00111100\n"
        "7027: 42        \"B\"                DB      &B01000010\n"
        "7028: A5        \".\"                DB      &B10100101\n"
        "7029:                    BUF:      \n"
        "7029: 000000    \"...\"              DB      &H00,&H00,&H00\n"
        "\n"
        "DISASSEMBLY COMPLETE\n"
        "\n"
        "HD61700 DISASSEMBLER FOR DOS Rev 0.30 - MAP LIST OF [e.s]\n"
        " LABEL           : ADDRESS(hex)    LABEL           : ADDRESS(hex)\n"
        "------------------------------------------------------------------\n"
        " COUNT           :   0005h         SCREEN          :   0400h\n"
        " MAIN            :   7000h         LOOP            :   7003h\n"
        " PRINT           :   7012h         DONE            :   701Ah\n"
        " TABLE           :   701Ch         HELLO           :   7020h\n"
        " FACE            :   7026h         BUF             :   7029h\n"
        " START           :   7000h        \n"
        "\n"
        " START ADDRESS   = 7000h\n"
        " END ADDRESS     = 702Bh\n"
        " EXECUTE ADDRESS = 7000h\n"
    ));
    // The exported file reads back as the names and areas of the binary.
    ASSERT_EQ(folder.run({"e.s", "--from", "asm", "/b", "-o", "e.bin", "-q"}).exit_status, 0);
    // The bytes alone hold no names, comments or data areas, so whatever this listing shows of
    // them has come through e.sym. It goes to bin.lst so that e.lst stays available for the
    // comparison.
    ASSERT_EQ(folder.run({"e.bin", "/adr", "0x7000", "0x7000", "--symbols", "e.sym", "-q", "/ntab", "--charset",
                          "ascii", "-o", "bin.lst"})
                  .exit_status,
              0);
    std::string listing = folder.read("bin.lst");
    // As above, the input's name in the headings is made equal before the texts are compared.
    for (size_t at = listing.find("[e.bin]"); at != std::string::npos; at = listing.find("[e.bin]")) {
        listing.replace(at, 7, "[e.s]");
    }
    EXPECT_EQ(listing, folder.read("e.lst"));
}

// Where the symbol file says otherwise it wins, with a warning; where it
// says the same, nothing is said. A conversion reads no names.
TEST(AssemblyEndToEnd, TheSymbolFileWinsOverTheSourcesNames)
{
    // The errors field is the exact text expected on standard error; an empty one means that the
    // run must give no warning.
    struct Case {
        const char* what;
        std::string symbols;
        std::vector<std::string> switches;
        std::string errors;
    };
    // Line numbers in the warnings count the lines of kEditedSource, so a line added there moves
    // them. In the third case WIDE ends at &H7022, inside HELLO at &H7020 to &H7024. HELLO is
    // dropped, the bytes from &H7023 are decoded as an instruction, and that instruction runs over
    // the DB at &H7025, which causes the second warning.
    const Case cases[] = {
        {"the same names", "PRINT: EQU &H7012\nTABLE: SAW &H701C,&H701F\nBUF: SA &H7029,&H702B\n", {}, ""},
        {"a name for another address", "DONE: EQU &H701B\nCOUNT: EQU 6\n", {},
         "hd61dis: warning: e.s:2: COUNT (&H0005) is left out: the symbol file names &H0006 so\n"
         "hd61dis: warning: e.s:18: DONE (&H701A) is left out: the symbol file names &H701B so\n"},
        {"an area that begins inside the symbol file's", "WIDE: SAS &H701F,&H7022\n", {},
         "hd61dis: warning: e.s:21: the data area &H7020-&H7024 is left out: it begins inside the symbol "
         "file's area &H701F-&H7022\n"
         "hd61dis: warning: e.s:22: the data area at &H7025 begins inside the instruction at &H7023; its "
         "first bytes are listed with the instruction\n"},
        {"a conversion", "DONE: EQU &H701B\n", {"/b"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        folder.write("e.s", kEditedSource);
        // The default name symbol.h is enough for the file to be read, so the command line needs
        // no "--symbols".
        folder.write("symbol.h", c.symbols);
        std::vector<std::string> args{"e.s", "--from", "asm", "-q"};
        args.insert(args.end(), c.switches.begin(), c.switches.end());
        const ToolRun run = folder.run(args);
        // A conflict of names is a warning and not an error: the status stays 0 in all four cases.
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.errors, c.errors);
    }
}

}  // namespace
