// Hexadecimal text sources through the real binary: Intel HEX past its end
// record and by its other extensions, BASIC DATA lines that are skipped or
// refused, and raw sources that look like one of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e_support.h"

namespace {

std::string console_of(const std::string& source, const std::string& tail)
{
    return kBanner + "Input : " + source + " \n" + tail;
}

// A record after the end record is refused at its line, whether the file
// goes on after its end or is two of the tool's own files joined; what
// the tool itself writes after the end (a Ctrl-Z) and blank lines are not.
TEST(HexSourcesEndToEnd, RecordsAfterTheEndRecordAreRefusedByLine)
{
    TempFolder folder;
    folder.write("ab.hex",
                 ":081000004142434445464748C4\r\n:00000001FF\r\n"
                 ":08100800494A4B4C4D4E4F507C\r\n:00000001FF\r\n");
    ToolRun run = folder.run({"ab.hex", "/b", "-o", "ab.bin"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.console,
              console_of("ab.hex", ":08100800494A4B4C4D4E4F507C\nLine 3:data after the end record\n"));
    EXPECT_EQ(run.errors, "hd61dis: ab.hex:3: data after the end record\n");

    folder.write("a.dat", "ABCDEFGH");
    folder.write("b.dat", "IJKLMNOP");
    ASSERT_EQ(folder.run({"a.dat", "/adr", "&H1000", "/hex", "-q"}).exit_status, 0);
    ASSERT_EQ(folder.run({"b.dat", "/adr", "&H1008", "/hex", "-q"}).exit_status, 0);
    const std::string first = folder.read("a.hex");
    folder.write("joined.hex", first + folder.read("b.hex"));
    run = folder.run({"joined.hex", "/b", "-q"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, "hd61dis: joined.hex:3: data after the end record\n");
    EXPECT_FALSE(folder.exists("ab.bin"));
    EXPECT_FALSE(folder.exists("joined.bin"));

    folder.write("tail.hex", first + "\r\n  \r\n:00000001FF\r\n\x1A");
    run = folder.run({"tail.hex", "/b", "-q"});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(folder.read("tail.bin"), "ABCDEFGH");
}

struct Reading {
    const char* name;
    std::string content;
    std::vector<std::string> args;
    int exit_status;
    std::string console_tail;
    std::string errors;
    std::string binary;  // what "/b" wrote; empty for nothing
};

void expect_reading(const Reading& c)
{
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.write(c.name, c.content);
    std::vector<std::string> args = {c.name};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"/b", "-o", "out.bin"});
    const ToolRun run = folder.run(args);
    EXPECT_EQ(run.exit_status, c.exit_status);
    EXPECT_EQ(run.console, console_of(c.name, c.console_tail));
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_EQ(folder.read("out.bin"), c.binary);
}

// A DATA keyword in other than capitals is skipped, as ever, but with a
// warning; a missing checksum and a sum that does not match are explained
// after the refusal.
TEST(HexSourcesEndToEnd, BasicDataLinesThatAreSkippedOrRefusedAreExplained)
{
    const Reading cases[] = {
        {"l.bas", "10 Data 42000A,4C\r\n20 DATA 0102,03\r\n30 PRINT:data 05,05\r\n", {"/adr", "0"}, 0,
         "Bin File Created.\n",
         "hd61dis: warning: l.bas:1: skipped: a data line needs DATA in capitals: 10Data42000A,4C\n"
         "hd61dis: warning: l.bas:3: skipped: a data line needs DATA in capitals: 30PRINT:data05,05\n",
         "\x01\x02"},
        {"n.bas", "10 DATA 0102\r\n", {"/adr", "0"}, 1, "10DATA0102\nBAS File Read Error.\n",
         "hd61dis: n.bas:1: BAS File Read Error.\nhd61dis: n.bas:1: checksum missing\n", ""},
        {"e.bas", "10 DATA 0102,\r\n", {"/adr", "0"}, 1, "10DATA0102,Illigal data\n",
         "hd61dis: e.bas:1: Illigal data\nhd61dis: e.bas:1: checksum missing\n", ""},
        {"s.bas", "10 DATA 01020304,0A\r\n20 DATA FFFF,FF\r\n", {"/adr", "0"}, 1,
         "20DATAFFFF,FF\nLine 2:Sum Error. 4 1fe ff\n",
         "hd61dis: s.bas:2: Sum Error. 4 1fe ff\n"
         "hd61dis: s.bas:2: the line gives the checksum &HFF; its bytes make &HFE, the low byte "
         "of their sum &H01FE, which the checksum must equal\n",
         ""},
    };
    for (const Reading& c : cases) {
        expect_reading(c);
    }
}

// A raw source that begins like Intel HEX or BASIC DATA lines is read as
// raw, as its extension says, with a warning that names the form that
// reads it; "--from bin" asks for raw and gets no warning. ".ihx" and
// ".ihex" sources that begin with ':' are Intel HEX, others raw.
TEST(HexSourcesEndToEnd, SourcesByExtensionAndLook)
{
    const std::string intel = ":0400000041424344F2\r\n:00000001FF\r\n";
    const std::string basic = "10 DATA 0102,03\r\n";
    const std::string looks_intel = ":1: read as a raw binary, but it looks like Intel HEX: --from ihex reads it\n";
    const Reading cases[] = {
        {"a.dat", intel, {"/adr", "0"}, 0, "Bin File Created.\n", "hd61dis: warning: a.dat" + looks_intel,
         intel},
        {"a.rom", "\r\n  " + intel, {"/adr", "0"}, 0, "Bin File Created.\n",
         "hd61dis: warning: a.rom:2: read as a raw binary, but it looks like Intel HEX: --from ihex "
         "reads it\n",
         "\r\n  " + intel},
        {"a.dat", intel, {}, 1, "Address not defined.\n",
         "hd61dis: warning: a.dat" + looks_intel + "hd61dis: a.dat: no load address; give it with /adr START\n",
         ""},
        {"b.bin", basic, {"/adr", "0"}, 0, "Bin File Created.\n",
         "hd61dis: warning: b.bin:1: read as a raw binary, but it looks like BASIC DATA lines: --from "
         "bas reads it\n",
         basic},
        {"a.dat", intel, {"--from", "bin", "/adr", "0"}, 0, "Bin File Created.\n", "", intel},
        {"p.dat", ":ABC\r\n" + basic, {"/adr", "0"}, 0, "Bin File Created.\n", "", ":ABC\r\n" + basic},
        {"a.ihx", intel, {}, 0, "Bin File Created.\n", "", "ABCD"},
        {"a.IHEX", " \r\n" + intel, {}, 0, "Bin File Created.\n", "", "ABCD"},
        {"r.ihx", "AB", {"/adr", "0"}, 0, "Bin File Created.\n", "", "AB"},
    };
    for (const Reading& c : cases) {
        expect_reading(c);
    }
}

}  // namespace
