// End to end: the real binary disassembles small images; whole listing and
// source files and the console are compared byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/e2e_support.h"

namespace {


// Console of a completed run with the given number of passes.
std::string console_of(const std::string& source, int passes)
{
    // The loop writes the passes before the last, whose lines end in a blank; the last pass has no
    // blank after END. With passes = 2 the result holds " PASS 1 END " and then " PASS 2 END", and
    // with 1 the loop adds nothing.
    std::string text = kBannerText + "\nInput : " + source + " \n";
    for (int i = 1; i < passes; ++i) {
        text += " PASS " + std::to_string(i) + " END \n";
    }
    return text + " PASS " + std::to_string(passes) + " END\nDISASSEMBLY COMPLETE\n";
}

// A listing around body (LF line ends), with map the map lines (without the
// map's heading) and the three address lines.
std::string listing_of(const std::string& source, const std::string& body, const std::string& map,
                       const std::string& addresses)
{
    // The body has to end in its own line feed, so that the one in front of DISASSEMBLY COMPLETE
    // makes a blank line.
    std::string text = kBannerText + " - DISASSEMBLY LIST OF [" + source + "]\n" + body +
                       "\nDISASSEMBLY COMPLETE\n";
    // A run without labels passes an empty map, and then the title and column heading are left out
    // along with the lines.
    if (!map.empty()) {
        text += "\n" + kBannerText + " - MAP LIST OF [" + source + "]\n" +
                " LABEL           : ADDRESS(hex)    LABEL           : ADDRESS(hex)\n" +
                std::string(66, '-') + "\n" + map;
    }
    // Line ends are converted once over the joined text, which is why the pieces are all written
    // with plain LF.
    return crlf(text + "\n" + addresses);
}

// The arguments are bare hex digits as the listing prints them, without "&H"; "100F" as end gives
// "END ADDRESS     = 100Fh". They are copied as they stand, so the caller supplies the four digits
// and their upper case.
std::string addresses_of(const char* start, const char* end, const char* execute)
{
    return std::string(" START ADDRESS   = ") + start + "h\n END ADDRESS     = " + end +
           "h\n EXECUTE ADDRESS = " + execute + "h\n";
}

// Jumps, a call, a relative jump into the middle of an instruction, a
// ",JR" suffix onto the call target and a data reference.
const std::vector<uint8_t> kBranches = {
    0x30, 0x08, 0x10,        // 1000 JP Z,&H1008
    0x70, 0x0B, 0x10,        // 1003 CAL Z,&H100B
    0xB0, 0x85,              // 1006 JR Z,&H1002 (inside the JP)
    0x02, 0x85, 0x01,        // 1008 LD $5,$31,JR &H100B
    0xD1, 0x05, 0x0F, 0x10,  // 100B LDW $5,&H100F
    0xF7,                    // 100F RTN
};

// The label prefix tells how an address was reached: LBL by a jump, MDL by a call, DAT by a data
// reference. 100B is both called and jumped to, and takes MDL. The quoted column shows 0xB0 and
// 0xD1 as raw bytes but 0x08, 0x10 and 0x85 as blanks. LBL1002 has no line of its own, since 1002
// is the last byte of the JP at 1000.
const char* kBranchesBody =
    "1000: 300810\t\"0  \"\t\tJP\tZ,LBL1008\n"
    "1003: 700B10\t\"p  \"\t\tCAL\tZ,MDL100B\n"
    "1006: B085\t\"\xB0 \"\t\tJR\tZ,LBL1002\n"
    "1008: \t\t\tLBL1008:\n"
    "1008: 028501\t\"   \"\t\tLD\t$5,$31,JR MDL100B\n"
    "100B: \t\t\tMDL100B:\n"
    "100B: D1050F10\t\"\xD1   \"\t\tLDW\t$5,DAT100F\n"
    "100F: \t\t\tDAT100F:\n"
    "100F: F7\t\" \"\t\tRTN\t\n";

// Entries stand two to a line in the order the code first refers to them, not by address: 1000
// names 1008, 1003 names 100B, 1006 names 1002 and 100B names 100F.
const char* kBranchesMap =
    " LBL1008         :   1008h         MDL100B         :   100Bh\n"
    " LBL1002         :   1002h         DAT100F         :   100Fh\n";

// Two passes are expected because the jump at 1000 names a label further down, which has to be
// known before its line is written. No execute address is given on the command line, so the last
// line of the listing reads 0000h.
TEST(DisassemblyRun, ListsBranchesCallsAndDataReferencesByLabel)
{
    TempFolder folder;
    folder.write("A.BIN", kBranches);
    const ToolRun run = folder.run({"A.BIN", "/adr", "&H1000"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.console, console_of("A.BIN", 2));
    // The frame written out once in full.
    const std::string expected = crlf(
        "HD61700 DISASSEMBLER FOR DOS Rev 0.30 - DISASSEMBLY LIST OF [A.BIN]\n" +
        std::string(kBranchesBody) +
        "\n"
        "DISASSEMBLY COMPLETE\n"
        "\n"
        "HD61700 DISASSEMBLER FOR DOS Rev 0.30 - MAP LIST OF [A.BIN]\n"
        " LABEL           : ADDRESS(hex)    LABEL           : ADDRESS(hex)\n"
        "------------------------------------------------------------------\n" +
        kBranchesMap +
        "\n"
        " START ADDRESS   = 1000h\n"
        " END ADDRESS     = 100Fh\n"
        " EXECUTE ADDRESS = 0000h\n");
    EXPECT_EQ(folder.read("A.lst"), expected);
    // The directory is compared as well, so a work file left beside the listing would fail the
    // test.
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"A.BIN", "A.lst"}));
}

// The expected text is built from the same body and map as the run without "/lo", so the operand
// at 1006 has to remain LBL1002 even though that address lies inside an instruction.
TEST(DisassemblyRun, LabelOffsetsLeaveAPlainListingAsItIs)
{
    TempFolder folder;
    folder.write("A.BIN", kBranches);
    EXPECT_EQ(folder.run({"A.BIN", "/adr", "&H1000", "/lo"}).exit_status, 0);
    EXPECT_EQ(folder.read("A.lst"),
              listing_of("A.BIN", kBranchesBody, kBranchesMap, addresses_of("1000", "100F", "0000")));
}

// LBL1002 would be undefined for an assembler, as no source line begins at 1002, so it gets an EQU
// ahead of ORG. The other three labels stand on lines of their own and need none. The EQU line
// keeps its semicolon although the label has no comment.
TEST(DisassemblyRun, SourceModeDefinesTheLabelInsideAnInstruction)
{
    TempFolder folder;
    folder.write("A.BIN", kBranches);
    const ToolRun run = folder.run({"A.BIN", "/adr", "&H1000", "/nc"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.console, console_of("A.BIN", 2));
    EXPECT_EQ(folder.read("A.s"), crlf("\n"
                                       ";HD61700 DISASSEMBLER FOR DOS Rev 0.30 - DISASSEMBLY LIST OF [A.BIN]\n"
                                       "\n"
                                       "LBL1002:\tEQU\t&H1002\t;\n"
                                       "\n"
                                       "ORG\t&H1000\n"
                                       "\n"
                                       "\tJP\tZ,LBL1008\n"
                                       "\tCAL\tZ,MDL100B\n"
                                       "\tJR\tZ,LBL1002\n"
                                       "LBL1008:\n"
                                       "\tLD\t$5,$31,JR MDL100B\n"
                                       "MDL100B:\n"
                                       "\tLDW\t$5,DAT100F\n"
                                       "DAT100F:\n"
                                       "\tRTN\t\n"));
    // "/nc" writes A.s in place of the listing, so no A.lst may turn up here.
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"A.BIN", "A.s"}));
}

// Starting at the execute address, a call below it moves the start down;
// the bytes below the start are listed as data.
const std::vector<uint8_t> kCallBelow = {
    0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48,  // 1000 data
    0xF7,                                            // 1008 RTN
    0xF8, 0xF8, 0xF8,                                // 1009 NOP
    0x77, 0x08, 0x10,                                // 100C CAL &H1008 (execute address)
    0xF7,                                            // 100F RTN
};

// The first pass starts at 100C and meets the call to 1008, which becomes the new start. That move
// costs one pass more than the three of a "/s" run whose start stays put, as with Z.BIN below. The
// eight bytes from 1000 to 1007 are then listed as data, four to a DB line.
TEST(DisassemblyRun, StartAtTheExecuteAddressMovesDownToACalledAddress)
{
    TempFolder folder;
    folder.write("P.BIN", kCallBelow);
    const ToolRun run = folder.run({"P.BIN", "/adr", "&H1000", "&H100C", "/s"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.console, console_of("P.BIN", 4));
    EXPECT_EQ(folder.read("P.lst"),
              listing_of("P.BIN",
                         "1000: 41424344\t\"ABCD\"\t\tDB\t&H41,&H42,&H43,&H44\n"
                         "1004: 45464748\t\"EFGH\"\t\tDB\t&H45,&H46,&H47,&H48\n"
                         "1008: \t\t\tMDL1008:\n"
                         "1008: F7\t\" \"\t\tRTN\t\n"
                         "1009: F8\t\" \"\t\tNOP\t\n"
                         "100A: F8\t\" \"\t\tNOP\t\n"
                         "100B: F8\t\" \"\t\tNOP\t\n"
                         "100C: \t\t\tSTART:\t\n"
                         "100C: 770810\t\"w  \"\t\tCAL\tMDL1008\n"
                         "100F: F7\t\" \"\t\tRTN\t\n",
                         " START           :   100Ch         MDL1008         :   1008h\n",
                         addresses_of("1000", "100F", "100C")));
}

// Giving an execute address does not move the start by itself; "/s" does. Here 0x41 0x42 0x43 is
// decoded at 1000 as SBC with 0x43 shown as 67, where the run with "/s" lists the same bytes as
// DB.
TEST(DisassemblyRun, WithoutFromExecuteDecodingStartsAtTheStartAddress)
{
    TempFolder folder;
    folder.write("P.BIN", kCallBelow);
    const ToolRun run = folder.run({"P.BIN", "/adr", "&H1000", "&H100C"});
    EXPECT_EQ(run.console, console_of("P.BIN", 2));
    const std::string listing = folder.read("P.lst");
    // One line is enough to tell code from data at 1000, so the rest of the listing is not
    // compared; it is printed if the search fails.
    EXPECT_NE(listing.find("1000: 414243\t\"ABC\"\t\tSBC\t$2,67"), std::string::npos) << listing;
}

// There is no EQU line to write, yet its blank line stays, which gives two in a row before ORG.
// The START line names the label that is defined further down at 100C. "/ntab" swaps tabs for
// blanks in the body, while the ORG and START lines keep theirs.
TEST(DisassemblyRun, SourceModeWritesTheStartLineAndTheDataBeforeTheCode)
{
    TempFolder folder;
    folder.write("P.BIN", kCallBelow);
    const ToolRun run = folder.run({"P.BIN", "/adr", "&H1000", "&H100C", "/s", "/nc", "/ntab"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(folder.read("P.s"),
              crlf("\n"
                   ";HD61700 DISASSEMBLER FOR DOS Rev 0.30 - DISASSEMBLY LIST OF [P.BIN]\n"
                   "\n"
                   "\n"
                   "ORG\t&H1000\n"
                   "\n"
                   "START\tSTART\n"
                   "\n"
                   "          DB      &H41,&H42,&H43,&H44\n"
                   "          DB      &H45,&H46,&H47,&H48\n"
                   "MDL1008:  \n"
                   "          RTN     \n"
                   "          NOP     \n"
                   "          NOP     \n"
                   "          NOP     \n"
                   "START:    \n"
                   "          CAL     MDL1008\n"
                   "          RTN     \n"));
}

// With "/d" the pass stops at 2003, where two zero bytes stand together. These two and the three
// bytes after them are written as data, four on the first DB line and one on the second, below an
// otherwise empty line that carries the address 2003. No reference moves the start, so three
// passes do.
TEST(DisassemblyRun, DataTailEndsThePassAtTwoZeroBytes)
{
    TempFolder folder;
    folder.write("Z.BIN", std::vector<uint8_t>{0x41, 0x42, 0xF8, 0x00, 0x00, 0x01, 0x02, 0x03});
    const ToolRun run = folder.run({"Z.BIN", "/adr", "&H2000", "&H2002", "/s", "/d"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.console, console_of("Z.BIN", 3));
    EXPECT_EQ(folder.read("Z.lst"),
              listing_of("Z.BIN",
                         "2000: 4142\t\"AB\"\t\tDB\t&H41,&H42\n"
                         "2002: \t\t\tSTART:\t\n"
                         "2002: F8\t\" \"\t\tNOP\t\n"
                         "2003: \t\t\t\t\t\n"
                         "2003: 00000102\t\"    \"\t\tDB\t&H00,&H00,&H01,&H02\n"
                         "2007: 03\t\" \"\t\tDB\t&H03\n",
                         " START           :   2002h        \n",
                         addresses_of("2000", "2007", "2002")));
}

// Both runs use one image, in which 0x1B 0x25 at 2002 is undefined. "/d1" stops there and turns
// the rest into data, including the 0xF7 that would decode as RTN. "/d" goes on, marks the
// instruction as "CMP?" and lists the RTN.
TEST(DisassemblyRun, UndefinedInstructionEndsThePassOnlyWithD1)
{
    const std::vector<uint8_t> image = {0x41, 0xF8, 0x1B, 0x25, 0xF7};
    const std::string map = " START           :   2001h        \n";
    const std::string addresses = addresses_of("2000", "2004", "2001");
    // The lines up to 2001 are the same in both runs, so the two expected texts differ from 2002
    // on.
    const std::string head =
        "2000: 41\t\"A\"\t\tDB\t&H41\n"
        "2001: \t\t\tSTART:\t\n"
        "2001: F8\t\" \"\t\tNOP\t\n";
    TempFolder folder;
    folder.write("U.BIN", image);
    EXPECT_EQ(folder.run({"U.BIN", "/adr", "&H2000", "&H2001", "/s", "/d1"}).exit_status, 0);
    EXPECT_EQ(folder.read("U.lst"),
              listing_of("U.BIN",
                         head + "2002: \t\t\t\t\t\n"
                                "2002: 1B25F7\t\" % \"\t\tDB\t&H1B,&H25,&HF7\n",
                         map, addresses));
    // This run writes U.lst again over the first result, so the first listing has to be compared
    // before it.
    EXPECT_EQ(folder.run({"U.BIN", "/adr", "&H2000", "&H2001", "/s", "/d"}).exit_status, 0);
    EXPECT_EQ(folder.read("U.lst"),
              listing_of("U.BIN",
                         head + "2002: 1B25\t\" %\"\t\tCMP?\t$5\n"
                                "2004: F7\t\" \"\t\tRTN\t\n",
                         map, addresses));
}

// A four-byte instruction moves the address by two, so the line after 0001 is 0003. In 30 34 00 12
// the third byte is passed over and the operand is &H1234; in 02 85 07 00 the 07 is likewise
// skipped and the jump offset is 00, giving LBL0005. The end address still counts bytes: 16 of
// them from 0 give 000F.
TEST(DisassemblyRun, WordWideAreaTakesTwoBytesPerAddress)
{
    TempFolder folder;
    folder.write("W.BIN", std::vector<uint8_t>{0x02, 0x05, 0x30, 0x34, 0x00, 0x12, 0xB0, 0x05,
                                               0x02, 0x85, 0x07, 0x00, 0xF8, 0x00, 0xF7, 0x00});
    const ToolRun run = folder.run({"W.BIN", "/adr", "0", "/w"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.console, console_of("W.BIN", 2));
    EXPECT_EQ(folder.read("W.lst"),
              listing_of("W.BIN",
                         "0000: 0205\t\"  \"\t\tLD\t$5,$31\n"
                         "0001: 30340012\t\"04  \"\t\tJP\tZ,&H1234\n"
                         "0003: B005\t\"\xB0 \"\t\tJR\tZ,LBL0008\n"
                         "0004: 02850700\t\"    \"\t\tLD\t$5,$31,JR LBL0005\n"
                         "0006: F800\t\"  \"\t\tNOP\t\n"
                         "0007: F700\t\"  \"\t\tRTN\t\n",
                         " LBL0008         :   0008h         LBL0005         :   0005h\n",
                         addresses_of("0000", "000F", "0000")));
}

TEST(DisassemblyRun, WordWideAreaWithALastAddressLowersTheEndAddress)
{
    // Three word-wide addresses, then bytes. The lowered end address lets
    // the pass reach past the image, where nothing is left to show.
    TempFolder folder;
    // Addresses 0000 to 0002 take two bytes each and 0003 and 0004 one each, which uses up all
    // eight. Eight bytes from 0 would end at 0007; with "/w 2" the expected end address is 0005.
    folder.write("V.BIN", std::vector<uint8_t>{0x02, 0x05, 0xF8, 0x00, 0xF8, 0x00, 0xF8, 0xF7});
    EXPECT_EQ(folder.run({"V.BIN", "/adr", "0", "/w", "2"}).exit_status, 0);
    EXPECT_EQ(folder.read("V.lst"),
              listing_of("V.BIN",
                         "0000: 0205\t\"  \"\t\tLD\t$5,$31\n"
                         "0001: F800\t\"  \"\t\tNOP\t\n"
                         "0002: F800\t\"  \"\t\tNOP\t\n"
                         "0003: F8\t\" \"\t\tNOP\t\n"
                         "0004: F7\t\" \"\t\tRTN\t\n",
                         "", addresses_of("0000", "0005", "0000")));
}

// 0x25 and 0x45 share their low five bits, which give $5; the bits above them select $SY in the
// first and $SZ in the second. With "/lv0" these registers are printed by name.
TEST(DisassemblyRun, NamedSpecificRegisters)
{
    TempFolder folder;
    folder.write("R.BIN", std::vector<uint8_t>{0x02, 0x25, 0x28, 0x45, 0xF7});
    EXPECT_EQ(folder.run({"R.BIN", "/adr", "&H1000", "/lv0"}).exit_status, 0);
    EXPECT_EQ(folder.read("R.lst"),
              listing_of("R.BIN",
                         "1000: 0225\t\" %\"\t\tLD\t$5,$SY\n"
                         "1002: 2845\t\"(E\"\t\tLD\t$5,(IX+$SZ)\n"
                         "1004: F7\t\" \"\t\tRTN\t\n",
                         "", addresses_of("1000", "1004", "0000")));
}

// The call at 1003 goes to 1001, the second byte of the call at 1000. By default that call stays
// whole and MDL1001 shows up just as an operand and in the map. With "/m" the line is cut at 1001:
// 0x70 becomes a DB, and 0x06 0x10 is decoded afresh as ORC $16,$31.
TEST(DisassemblyRun, SplitAtACallTargetInsideAnInstruction)
{
    const std::vector<uint8_t> image = {0x70, 0x06, 0x10, 0x70, 0x01, 0x10, 0xF7};
    // The map is the same for both runs. MDL1006 stays first with "/m" too, although the call that
    // names it is no longer printed.
    const std::string map = " MDL1006         :   1006h         MDL1001         :   1001h\n";
    const std::string addresses = addresses_of("1000", "1006", "0000");
    const std::string tail =
        "1003: 700110\t\"p  \"\t\tCAL\tZ,MDL1001\n"
        "1006: \t\t\tMDL1006:\n"
        "1006: F7\t\" \"\t\tRTN\t\n";
    TempFolder folder;
    folder.write("M.BIN", image);
    EXPECT_EQ(folder.run({"M.BIN", "/adr", "&H1000"}).exit_status, 0);
    EXPECT_EQ(folder.read("M.lst"),
              listing_of("M.BIN", "1000: 700610\t\"p  \"\t\tCAL\tZ,MDL1006\n" + tail, map,
                         addresses));
    EXPECT_EQ(folder.run({"M.BIN", "/adr", "&H1000", "/m"}).exit_status, 0);
    EXPECT_EQ(folder.read("M.lst"),
              listing_of("M.BIN",
                         "1000: 70\t\"p\"\t\tDB\t&H70\n"
                         "1001: \t\t\tMDL1001:\n"
                         "1001: 0610\t\"  \"\t\tORC\t$16,$31\n" +
                             tail,
                         map, addresses));
}

// Blanks fill the bytes column to ten characters, four after "700410" and eight after "F8", so the
// columns behind it line up. The frame built by listing_of is the same as in the tabbed layout.
TEST(DisassemblyRun, BlankLayoutListing)
{
    TempFolder folder;
    folder.write("B.BIN", std::vector<uint8_t>{0x70, 0x04, 0x10, 0xF8, 0xF7});
    EXPECT_EQ(folder.run({"B.BIN", "/adr", "&H1000", "/ntab"}).exit_status, 0);
    EXPECT_EQ(folder.read("B.lst"),
              listing_of("B.BIN",
                         "1000: 700410    \"p  \"              CAL     Z,MDL1004\n"
                         "1003: F8        \" \"                NOP     \n"
                         "1004:                    MDL1004:  \n"
                         "1004: F7        \" \"                RTN     \n",
                         " MDL1004         :   1004h        \n",
                         addresses_of("1000", "1004", "0000")));
}

// Images that end inside an instruction, and images at the top of memory.
TEST(DisassemblyRun, EndsOfTheImage)
{
    // The start is written as on the command line, with "&H", while the end is in the bare form
    // that addresses_of takes.
    struct Case {
        const char* start;
        std::vector<uint8_t> bytes;
        const char* body;
        const char* end;
    };
    const Case cases[] = {
        // The last byte opens an instruction: it is shown as a DB line.
        {"&H1000", {0xF8, 0xF8, 0xF8, 0x02},
         "1000: F8\t\" \"\t\tNOP\t\n"
         "1001: F8\t\" \"\t\tNOP\t\n"
         "1002: F8\t\" \"\t\tNOP\t\n"
         "1003: 02\t\" \"\t\tDB\t&H02\n",
         "1003"},
        // An image shorter than the instruction it opens.
        {"&H1000", {0x02}, "1000: 02\t\" \"\t\tDB\t&H02\n", "1000"},
        // Address 0xFFFF is not decoded but written as data.
        {"&HFFFC", {0xF8, 0xF8, 0xF8, 0xF8},
         "FFFC: F8\t\" \"\t\tNOP\t\n"
         "FFFD: F8\t\" \"\t\tNOP\t\n"
         "FFFE: F8\t\" \"\t\tNOP\t\n"
         "FFFF: F8\t\" \"\t\tDB\t&HF8\n",
         "FFFF"},
        // Four bytes up to 0xFFFF: three of them open a four-byte LDW.
        {"&HFFFC", {0xF8, 0xD1, 0x05, 0x0F},
         "FFFC: F8\t\" \"\t\tNOP\t\n"
         "FFFD: D1050F\t\"\xD1  \"\t\tDB\t&HD1,&H05,&H0F\n",
         "FFFF"},
        // An image of the one address 0xFFFF.
        {"&HFFFF", {0x02}, "FFFF: 02\t\" \"\t\tDB\t&H02\n", "FFFF"},
        // An instruction that would run past 0xFFFF ends the image.
        {"&HFFFD", {0xF8, 0x30, 0x34},
         "FFFD: F8\t\" \"\t\tNOP\t\n"
         "FFFE: 3034\t\"04\"\t\tDB\t&H30,&H34\n",
         "FFFF"},
    };
    for (const Case& c : cases) {
        // The body text identifies the failing case, since the cases share the same checks.
        SCOPED_TRACE(c.body);
        TempFolder folder;
        folder.write("E.BIN", c.bytes);
        EXPECT_EQ(folder.run({"E.BIN", "/adr", c.start}).exit_status, 0);
        // Dropping the two characters "&H" turns "&HFFFC" into the "FFFC" of the address line.
        const std::string start = std::string(c.start).substr(2);
        EXPECT_EQ(folder.read("E.lst"),
                  listing_of("E.BIN", c.body, "", addresses_of(start.c_str(), c.end, "0000")));
    }
}

TEST(DisassemblyRun, OutputThatCannotBeCreatedFailsWithoutLeavingFiles)
{
    TempFolder folder;
    folder.write("A.BIN", kBranches);
    // A directory that already has the output's name makes creating the file fail.
    std::filesystem::create_directory(folder.file("A.lst"));
    const ToolRun listing = folder.run({"A.BIN", "/adr", "&H1000"});
    EXPECT_EQ(listing.exit_status, 1);
    // A listing is opened before the final pass, so the failure shows after PASS 1 and neither
    // PASS 2 nor DISASSEMBLY COMPLETE is printed.
    EXPECT_EQ(listing.console, kBannerText + "\nInput : A.BIN \n PASS 1 END \nFile Create Error.\n");
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"A.BIN", "A.lst"}));

    std::filesystem::create_directory(folder.file("A.s"));
    const ToolRun source = folder.run({"A.BIN", "/adr", "&H1000", "/nc"});
    EXPECT_EQ(source.exit_status, 1);
    // In source mode the file is created after the passes are done, so the console is that of a
    // full run with the error line added. The exit status is 1 all the same.
    EXPECT_EQ(source.console, console_of("A.BIN", 2) + "File Create Error.\n");
    // Both output names in this list are the directories made by the test itself; the runs add
    // nothing to them.
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"A.BIN", "A.lst", "A.s"}));
}

TEST(DisassemblyRun, AnOlderListingIsReplacedWhole)
{
    TempFolder folder;
    folder.write("A.BIN", kBranches);
    // The old file is longer than the new listing, so overwriting it without cutting it off would
    // leave a run of x at the end.
    folder.write("A.lst", std::string(5000, 'x'));
    EXPECT_EQ(folder.run({"A.BIN", "/adr", "&H1000"}).exit_status, 0);
    EXPECT_EQ(folder.read("A.lst"),
              listing_of("A.BIN", kBranchesBody, kBranchesMap, addresses_of("1000", "100F", "0000")));
}

}  // namespace
