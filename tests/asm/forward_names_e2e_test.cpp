// Names used before their lines, through the real binary: EQU, ORG and DS
// values that need later lines, the cycles and undefined names that stop
// them, and the gap of an ORG in the word-wide area.
#include <gtest/gtest.h>

#include "asm/refused_source.h"
#include "support/e2e_support.h"

namespace {

struct Assembled {
    const char* what;
    const char* source;
    std::string bytes;  // of "/b"
};

// Each source assembles, whatever the order of its lines, to the bytes the
// same program gives with every name defined first.
TEST(ForwardNamesEndToEnd, ValuesThatNeedLaterLinesAreComputed)
{
    const Assembled cases[] = {
        {"ORG of a later EQU", "ORG X\r\nRTN\r\nX: EQU &H7000\r\n", "\xF7"},
        {"DS of a later EQU", "ORG &H7000\r\nRTN\r\nDS N\r\nRTN\r\nN: EQU 3\r\n",
         std::string("\xF7\0\0\0\xF7", 5)},
        {"ORG of a later EQU plus 2", "ORG &H7000\r\nRTN\r\nORG L+2\r\nRTN\r\nL: EQU &H7002\r\n",
         std::string("\xF7\0\0\0\xF7", 5)},
        {"EQU chain, later names first",
         "ORG &H7000\r\nLDW $0,A\r\nA: EQU B+1\r\nB: EQU C*2\r\nC: EQU &H10\r\nRTN\r\n",
         std::string("\xD1\x00\x21\x00\xF7", 5)},
        {"EQU of a later label", "ORG &H7000\r\nJP T\r\nT: EQU E+1\r\nE: RTN\r\n",
         "\x37\x04\x70\xF7"},
        {"DS of a label after a later ORG",
         "ORG &H7000\r\nRTN\r\nDS A\r\nORG &H7004\r\nB: RTN\r\nA: EQU B-&H7002\r\n",
         std::string("\xF7\0\0\0\xF7", 5)},
        {"DS of two later names, one needing the other",
         "ORG 0\r\nDS A+B\r\nRTN\r\nA: EQU B+1\r\nB: EQU 2\r\n", std::string("\0\0\0\0\0\xF7", 6)},
        {"a division by a name defined later", "ORG 0\r\nRTN\r\nDS A\r\nA: EQU 10/B\r\nB: EQU 5\r\n",
         std::string("\xF7\0\0", 3)},
    };
    for (const Assembled& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        folder.write("f.s", c.source);
        const ToolRun run = folder.run({"f.s", "--from", "asm", "/b", "-o", "f.bin"});
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.console, kBanner + "Input : f.s \nBin File Created.\n");
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(folder.read("f.bin"), c.bytes);
    }
}

struct Refused {
    const char* what;
    const char* source;
    const char* errors;
};

// A cycle names each of its lines in turn; a name that no line defines is
// named on the line that uses it. Nothing is written.
TEST(ForwardNamesEndToEnd, CyclesAndUndefinedNamesAreRefusedByLine)
{
    const Refused cases[] = {
        {"EQU cycle", "ORG 0\r\nRTN\r\nA: EQU B\r\nB: EQU C+1\r\nC: EQU A\r\n",
         "hd61dis: c.s:3: a cycle of definitions, each needing the next: line 3 A: EQU B, "
         "line 4 B: EQU C+1, line 5 C: EQU A, back to line 3\n"},
        {"EQU of itself", "ORG 0\r\nRTN\r\nA: EQU A+1\r\n",
         "hd61dis: c.s:3: a cycle of definitions, each needing the next: line 3 A: EQU A+1, "
         "back to line 3\n"},
        {"ORG of a label it places", "ORG X\r\nL: RTN\r\nX: EQU L+2\r\n",
         "hd61dis: c.s:1: a cycle of definitions, each needing the next: line 1 ORG X, "
         "line 3 X: EQU L+2, line 2 the address of L, back to line 1\n"},
        {"DS of a label after it", "ORG &H7000\r\nDS X\r\nL: RTN\r\nX: EQU L-&H7000\r\n",
         "hd61dis: c.s:2: a cycle of definitions, each needing the next: line 2 DS X, "
         "line 4 X: EQU L-&H7000, line 3 the address of L, back to line 2\n"},
        {"undefined at the end of a chain", "ORG 0\r\nRTN\r\nA: EQU B\r\nB: EQU C\r\n",
         "hd61dis: c.s:4: undefined name C\n"},
        {"ORG of an undefined name", "ORG 0\r\nRTN\r\nORG Z+1\r\nRTN\r\n",
         "hd61dis: c.s:3: undefined name Z\n"},
        {"a later name that makes a division by 0", "ORG 0\r\nRTN\r\nA: EQU 10/B\r\nB: EQU 0\r\n",
         "hd61dis: c.s:3: Could Not Calculate: 10/B\n"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        expect_refused_source("c.s", c.source, {}, c.errors);
    }
}

// In the word-wide area every address holds two bytes, so an ORG gap of
// three addresses is six zero bytes, as DS 6 is; above the area one each.
TEST(ForwardNamesEndToEnd, AnOrgGapInTheWordWideAreaTakesTwoBytesAnAddress)
{
    TempFolder folder;
    folder.write("org.s", "ORG 0\r\nRTN\r\nORG 4\r\nRTN\r\n");
    folder.write("ds.s", "ORG 0\r\nRTN\r\nDS 6\r\nRTN\r\n");
    folder.write("edge.s", "ORG &HFFE\r\nRTN\r\nORG &H1002\r\nRTN\r\n");
    for (const char* name : {"org", "ds", "edge"}) {
        const std::string stem(name);
        ASSERT_EQ(folder.run({stem + ".s", "--from", "asm", "/w", "&HFFF", "/b", "-o", stem + ".bin",
                              "-q"}).exit_status, 0) << name;
    }
    const std::string words("\xF7\0\0\0\0\0\0\0\xF7\0", 10);
    EXPECT_EQ(folder.read("org.bin"), words);
    EXPECT_EQ(folder.read("ds.bin"), words);
    // &HFFF is the last word-wide address: two bytes there, then one each
    // for &H1000 and &H1001.
    EXPECT_EQ(folder.read("edge.bin"), std::string("\xF7\0\0\0\0\0\xF7", 7));
    ASSERT_EQ(folder.run({"org.s", "--from", "asm", "/w", "&HFFF", "-o", "org.lst", "-q"}).exit_status, 0);
    EXPECT_NE(folder.read("org.lst").find("0004: F700"), std::string::npos) << folder.read("org.lst");
}

}  // namespace
