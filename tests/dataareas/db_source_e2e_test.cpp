// "/db" through the real binary: the DB source file compared whole.
#include <gtest/gtest.h>

#include <string>

#include "support/e2e_support.h"

namespace {

// The complete console output of a conversion. It is the same for the listing and the source file,
// so both tests compare against it.
const char* const kDbDone =
    "HD61700 DISASSEMBLER FOR DOS Rev 0.30\nInput : prog.bin \nDB format File Created.\n";

// Nine bytes: two full DB lines and one of a single byte.
const std::string kNineBytes = "ABCD\x01\x22\xD1\xE0\xFF";

TEST(DbSourceEndToEnd, ListingLayout)
{
    TempFolder folder;
    folder.write("prog.bin", kNineBytes);
    const ToolRun run = folder.run({"prog.bin", "/adr", "&H7000", "/db"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.console, kDbDone);
    // In the character column 0x01, 0xE0 and 0xFF appear as blanks, while the quote 0x22 and 0xD1
    // are shown as they are. The column is only for reading; the statement beside it holds the
    // exact values.
    EXPECT_EQ(folder.read("prog.lst"),
              crlf("ORG\t&H7000\n"
                   "7000: 41424344\t\"ABCD\"\t\tDB\t&H41,&H42,&H43,&H44\n"
                   "7004: 0122D1E0\t\" \"\xD1 \"\t\tDB\t&H01,&H22,&HD1,&HE0\n"
                   "7008: FF\t\" \"\t\tDB\t&HFF\n"));
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"prog.bin", "prog.lst"}));
}

TEST(DbSourceEndToEnd, SourceModeWithBlankLayout)
{
    TempFolder folder;
    folder.write("prog.bin", kNineBytes);
    const ToolRun run = folder.run({"prog.bin", "/adr", "&H7000", "/db", "/nc", "/ntab"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.console, kDbDone);
    const std::string indent(10, ' ');
    // The blank layout changes the DB lines only: the ORG line keeps its tab.
    EXPECT_EQ(folder.read("prog.s"),
              crlf("ORG\t&H7000\n" + indent + "DB      &H41,&H42,&H43,&H44\n" + indent +
                   "DB      &H01,&H22,&HD1,&HE0\n" + indent + "DB      &HFF\n"));
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"prog.bin", "prog.s"}));
}

TEST(DbSourceEndToEnd, SymbolFileIsNotReadForAConversion)
{
    TempFolder folder;
    folder.write("prog.bin", std::string("\x01\x02\x03\x04\x05", 5));
    // MID would fall on the third byte. Had the symbol file been read, a label line would split
    // the first DB line after two bytes; the four bytes in one piece show that it was not.
    folder.write("symbol.h", "MID: EQU &H7002\n");
    const ToolRun run = folder.run({"prog.bin", "/adr", "&H7000", "/db", "/nc"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(folder.read("prog.s"),
              crlf("ORG\t&H7000\n\tDB\t&H01,&H02,&H03,&H04\n\tDB\t&H05\n"));
}

}  // namespace
