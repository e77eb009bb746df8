/*
 * Runs the whole disassembler on small binaries and compares its console output, exit status and
 * written files character by character. Each test fills a temporary folder with P.BIN and a
 * symbol.h, starts the tool there and reads back P.lst, or P.s for the run with /nc. The symbol
 * file decides which bytes are listed as data and which names replace addresses, so the expected
 * listings show its effect on decoding, labels and the map. Spaces and tabs in the expected texts
 * count.
 */
#include <gtest/gtest.h>

#include "support/e2e_support.h"

namespace {

// JP Z,&H7003 / JP NC,&H7000, then two words, four characters and two
// bytes of bit patterns.
const std::string kProgram("\x30\x03\x70\x31\x00\x70\x03\x70\x00\x70HI!!\x81\x42", 16);

// The tail of the console output, the same whether or not the symbol file was read without error.
const std::string kRunConsole =
    " PASS 1 END \n"
    " PASS 2 END\n"
    "DISASSEMBLY COMPLETE\n";

// Shared by the tests that list P.BIN; the label rows follow directly after the dashes.
const std::string kMapHead =
    "\n"
    "DISASSEMBLY COMPLETE\n"
    "\n"
    "HD61700 DISASSEMBLER FOR DOS Rev 0.30 - MAP LIST OF [P.BIN]\n"
    " LABEL           : ADDRESS(hex)    LABEL           : ADDRESS(hex)\n"
    "------------------------------------------------------------------\n";

// Fits only the 16-byte program loaded at &H7000: the end address is &H7000 + 16 - 1 = &H700F.
// Tests with programs of another size spell this block out.
const std::string kAddresses =
    "\n"
    " START ADDRESS   = 7000h\n"
    " END ADDRESS     = 700Fh\n"
    " EXECUTE ADDRESS = 0000h\n";

TEST(SymbolFileE2E, NamesAddressesAndMarksDataAreas)
{
    TempFolder folder;
    folder.write("P.BIN", kProgram);
    // LOOP is &H7100 - &H100 + 3 = &H7003, the target of the first jump. TBL.H is the high byte of
    // &H7006, so the condition holds, MSG covers &H700A to &H700D, and NEVER must not appear in
    // the map. Together TBL, MSG and BITS claim all bytes behind the two jumps.
    folder.write("symbol.h",
                 "; names for the test program\r\n"
                 "WORK: EQU &H7100 ;work area\r\n"
                 "LOOP: EQU WORK-&H100+3 ;loop start\r\n"
                 "TBL: SAW &H7006,&H7009,2 ;jump table\r\n"
                 "#IF TBL.H = &H70\r\n"
                 "MSG: SAS TBL+4,TBL+7\r\n"
                 "#ELSE\r\n"
                 "NEVER: EQU 1\r\n"
                 "#ENDIF\r\n"
                 "BITS: SAB &H700E,&H700F\r\n");
    // The command line does not name symbol.h; the tool picks it up from the folder.
    const ToolRun run = folder.run({"P.BIN", "/adr", "&H7000"});
    EXPECT_EQ(run.console,
              "HD61700 DISASSEMBLER FOR DOS Rev 0.30\n"
              "Read Symbol file.\n"
              "Input : P.BIN \n" + kRunConsole);
    EXPECT_EQ(run.exit_status, 0);
    // Words are stored low byte first, so 03 70 is &H7003 and is listed as LOOP. No symbol names
    // &H7000, so the tool makes up LBL7000, which comes after the names from the file in the map.
    // WORK lies outside the image and therefore appears in the map only.
    EXPECT_EQ(folder.read("P.lst"),
              crlf("HD61700 DISASSEMBLER FOR DOS Rev 0.30 - DISASSEMBLY LIST OF [P.BIN]\n"
                   "7000: \t\t\tLBL7000:\n"
                   "7000: 300370\t\"0 p\"\t\tJP\tZ,LOOP\t\t\t; loop start\n"
                   "7003: \t\t\tLOOP:\t\t\t\t\t; loop start\n"
                   "7003: 310070\t\"1 p\"\t\tJP\tNC,LBL7000\n"
                   "7006: \t\t\tTBL:\t\t\t\t\t; jump table\n"
                   "7006: 0370\t\" p\"\t\tDW\tLOOP\t\t\t; loop start\n"
                   "7008: 0070\t\" p\"\t\tDW\tLBL7000\n"
                   "700A: \t\t\tMSG:\t\n"
                   "700A: 48492121\t\"HI!!\"\t\tDB\t\"HI!!\"\n"
                   "700E: \t\t\tBITS:\t\n"
                   "700E: 81\t\" \"\t\tDB\t&B10000001\n"
                   "700F: 42\t\"B\"\t\tDB\t&B01000010\n" +
                   kMapHead +
                   " WORK            :   7100h         LOOP            :   7003h\n"
                   " TBL             :   7006h         MSG             :   700Ah\n"
                   " BITS            :   700Eh         LBL7000         :   7000h\n" +
                   kAddresses));
}

TEST(SymbolFileE2E, ErrorIsReportedAndTheRunGoesOnWithWhatWasRead)
{
    TempFolder folder;
    folder.write("P.BIN", kProgram);
    // The second line fails because a label needs EQU or a data-area keyword. LOOP was added
    // before it and stays; TBL comes after it and is not read.
    folder.write("symbol.h",
                 "LOOP: EQU &H7003 ;loop start\n"
                 "FOO: NOP\n"
                 "TBL: SAW &H7006,&H7009,2\n");
    const ToolRun run = folder.run({"P.BIN", "/adr", "&H7000"});
    EXPECT_EQ(run.console,
              "HD61700 DISASSEMBLER FOR DOS Rev 0.30\n"
              "Read Symbol file.\n"
              "ERROR CODE:022 Operation Type Mismatch\n"
              " FOO: NOP\n"
              "Symbol read error.\n"
              "Input : P.BIN \n" + kRunConsole);
    // An error in the symbol file does not make the run fail.
    EXPECT_EQ(run.exit_status, 0);
    // Without the TBL area the bytes from &H7006 on are decoded as instructions: 03 70 00 becomes
    // an LDC instead of the table's first word and half of its second.
    EXPECT_EQ(folder.read("P.lst"),
              crlf("HD61700 DISASSEMBLER FOR DOS Rev 0.30 - DISASSEMBLY LIST OF [P.BIN]\n"
                   "7000: \t\t\tLBL7000:\n"
                   "7000: 300370\t\"0 p\"\t\tJP\tZ,LOOP\t\t\t; loop start\n"
                   "7003: \t\t\tLOOP:\t\t\t\t\t; loop start\n"
                   "7003: 310070\t\"1 p\"\t\tJP\tNC,LBL7000\n"
                   "7006: 037000\t\" p \"\t\tLDC\t$16,$0\n"
                   "7009: 704849\t\"pHI\"\t\tCAL\tZ,&H4948\n"
                   "700C: 2121\t\"!!\"\t\tST\t$1,(IZ+$30)\n"
                   "700E: 8142\t\" B\"\t\tSBCW\t$2,$0\n" +
                   kMapHead +
                   " LOOP            :   7003h         LBL7000         :   7000h\n" +
                   kAddresses));
    // The listing is the only file the run may add to the folder.
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"P.BIN", "P.lst", "symbol.h"}));
}

// A call to a symbol name beginning with "LBL" renames it to "MDL"; of two
// names for one address the listing shows the first, the map both.
TEST(SymbolFileE2E, SharedAddressesAndCallRenames)
{
    TempFolder folder;
    // CAL &H7006 / JP &H7006 / JP &H7009 / CLT / CLT
    folder.write("P.BIN", std::string("\x77\x06\x70\x37\x06\x70\x37\x09\x70\xF9\xF9", 11));
    // LBLX is the target of the CAL and of the first JP, while A1 and A2 share the target of the
    // second JP.
    folder.write("symbol.h",
                 "LBLX: EQU &H7006 ;entry\n"
                 "A1: EQU &H7009 ;first\n"
                 "A2: EQU &H7009 ;second\n");
    const ToolRun run = folder.run({"P.BIN", "/adr", "&H7000"});
    EXPECT_EQ(run.console,
              "HD61700 DISASSEMBLER FOR DOS Rev 0.30\n"
              "Read Symbol file.\n"
              "Input : P.BIN \n" + kRunConsole);
    EXPECT_EQ(run.exit_status, 0);
    // The new name MDLX shows at every place, also in the JP, the label line and the map, not just
    // in the CAL that caused it. A2 sits alone in the last map row, which still ends with eight
    // spaces.
    EXPECT_EQ(folder.read("P.lst"),
              crlf("HD61700 DISASSEMBLER FOR DOS Rev 0.30 - DISASSEMBLY LIST OF [P.BIN]\n"
                   "7000: 770670\t\"w p\"\t\tCAL\tMDLX\t\t\t; entry\n"
                   "7003: 370670\t\"7 p\"\t\tJP\tMDLX\t\t\t; entry\n"
                   "7006: \t\t\tMDLX:\t\t\t\t\t; entry\n"
                   "7006: 370970\t\"7 p\"\t\tJP\tA1\t\t\t; first\n"
                   "7009: \t\t\tA1:\t\t\t\t\t; first\n"
                   "7009: F9\t\" \"\t\tCLT\t\n"
                   "700A: F9\t\" \"\t\tCLT\t\n" +
                   kMapHead +
                   " MDLX            :   7006h         A1              :   7009h\n"
                   " A2              :   7009h        \n"
                   "\n"
                   " START ADDRESS   = 7000h\n"
                   " END ADDRESS     = 700Ah\n"
                   " EXECUTE ADDRESS = 0000h\n"));
}

}  // namespace

// A byte area is listed as DB lines of up to four bytes, cut where a label
// begins, between decoded instructions.
TEST(SymbolFileE2E, ByteAreaBetweenInstructions)
{
    TempFolder folder;
    // F7 is RTN. One stands on each side of the six data bytes, to show that decoding stops at the
    // area's first address and resumes right behind its last.
    folder.write("P.BIN", std::string("\xF7\x01\x02\x03\x04\x05\x06\xF7", 8));
    // MID lies two bytes into the area, so the first DB line holds only &H7001 and &H7002. The
    // remaining four bytes exactly fill the second one.
    folder.write("symbol.h", "BYTES: SA &H7001,&H7006 ;raw bytes\nMID: EQU &H7003\n");
    const ToolRun run = folder.run({"P.BIN", "/adr", "&H7000"});
    // The console text is printed on failure, as this test does not compare it otherwise.
    EXPECT_EQ(run.exit_status, 0) << run.console;
    EXPECT_EQ(folder.read("P.lst"),
              crlf("HD61700 DISASSEMBLER FOR DOS Rev 0.30 - DISASSEMBLY LIST OF [P.BIN]\n"
                   "7000: F7\t\" \"\t\tRTN\t\n"
                   "7001: \t\t\tBYTES:\t\t\t\t\t; raw bytes\n"
                   "7001: 0102\t\"  \"\t\tDB\t&H01,&H02\n"
                   "7003: \t\t\tMID:\t\n"
                   "7003: 03040506\t\"    \"\t\tDB\t&H03,&H04,&H05,&H06\n"
                   "7007: F7\t\" \"\t\tRTN\t\n"
                   "\n"
                   "DISASSEMBLY COMPLETE\n"
                   "\n"
                   "HD61700 DISASSEMBLER FOR DOS Rev 0.30 - MAP LIST OF [P.BIN]\n"
                   " LABEL           : ADDRESS(hex)    LABEL           : ADDRESS(hex)\n"
                   "------------------------------------------------------------------\n"
                   " BYTES           :   7001h         MID             :   7003h\n"
                   "\n"
                   " START ADDRESS   = 7000h\n"
                   " END ADDRESS     = 7007h\n"
                   " EXECUTE ADDRESS = 0000h\n"));
}

// A ",JR" target in a data area outside the image is named from the area's
// start label with the element offset; a branch to the same address is not.
TEST(SymbolFileE2E, RelativeTargetInsideAnAreaOutsideTheImage)
{
    TempFolder folder;
    // Both instructions point to &H1045. The first holds a distance, counted from the address of
    // the distance byte itself: &H1002 + &H43 = &H1045. The JP holds the address directly, low
    // byte first.
    folder.write("P.BIN", std::string("\x02\x85\x43\x30\x45\x10\xF7", 7));
    // The area starts well behind the image, which ends at &H1006. With elements of 2 bytes,
    // &H1045 is 5 bytes into it, written as 2*2+1: element 2, second byte.
    folder.write("symbol.h", "TBL: SAW &H1040,&H104F,2 ;table\n");
    // Asserted, because comparing the listing makes sense only after a successful run.
    ASSERT_EQ(folder.run({"P.BIN", "/adr", "&H1000"}).exit_status, 0);
    EXPECT_EQ(folder.read("P.lst"),
              crlf("HD61700 DISASSEMBLER FOR DOS Rev 0.30 - DISASSEMBLY LIST OF [P.BIN]\n"
                   "1000: 028543\t\"  C\"\t\tLD\t$5,$31,JR TBL+2*2+1\t; table\n"
                   "1003: 304510\t\"0E \"\t\tJP\tZ,&H1045\n"
                   "1006: F7\t\" \"\t\tRTN\t\n"
                   "\n"
                   "DISASSEMBLY COMPLETE\n"
                   "\n"
                   "HD61700 DISASSEMBLER FOR DOS Rev 0.30 - MAP LIST OF [P.BIN]\n"
                   " LABEL           : ADDRESS(hex)    LABEL           : ADDRESS(hex)\n"
                   "------------------------------------------------------------------\n"
                   " TBL             :   1040h        \n"
                   "\n"
                   " START ADDRESS   = 1000h\n"
                   " END ADDRESS     = 1006h\n"
                   " EXECUTE ADDRESS = 0000h\n"));
    // The second run uses the same folder and symbol file, so only the output format differs.
    ASSERT_EQ(folder.run({"P.BIN", "/adr", "&H1000", "/nc"}).exit_status, 0);
    // This format has no address or byte columns. TBL is defined by an EQU line before the ORG, so
    // the expression TBL+2*2+1 has a definition within the text.
    EXPECT_EQ(folder.read("P.s"),
              crlf("\n"
                   ";HD61700 DISASSEMBLER FOR DOS Rev 0.30 - DISASSEMBLY LIST OF [P.BIN]\n"
                   "\n"
                   "TBL:\tEQU\t&H1040\t;table\n"
                   "\n"
                   "ORG\t&H1000\n"
                   "\n"
                   "\tLD\t$5,$31,JR TBL+2*2+1\t; table\n"
                   "\tJP\tZ,&H1045\n"
                   "\tRTN\t\n"));
}
