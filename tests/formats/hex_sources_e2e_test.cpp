// Hexadecimal text sources through the real binary: Intel HEX past its end
// record and by its other extensions, BASIC DATA lines that are skipped or
// refused, raw sources that look like one of them, and hex dumps with
// addresses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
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
        // A raw source by its extension is cut by --skip without a word.
        {"k.dat", "ABCDEF", {"/adr", "0", "--skip", "2"}, 0, "Bin File Created.\n", "", "CDEF"},
        {"k.bin", "ABCDEF", {"/adr", "0", "--length", "2"}, 0, "Bin File Created.\n", "", "AB"},
    };
    for (const Reading& c : cases) {
        expect_reading(c);
    }
}

bool installed(const char* program)
{
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// Random bytes with runs of equal 16-byte lines in them, which the dump
// programs write once and then as "*".
std::string image_with_runs(size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random());
    }
    for (int run = 0; run < 3 && size > 200; ++run) {
        const size_t from = (random() % (size - 100)) & ~size_t{15};
        const char fill = run == 0 ? '\0' : static_cast<char>(random());
        for (size_t k = from; k < from + 64 + 16 * (random() % 3); ++k) {
            bytes[k] = fill;
        }
    }
    return bytes;
}

struct Dumper {
    const char* program;
    const char* command;  // run in the folder on img.dat; writes img.dmp
};

// Random images through the real xxd (also with -o and -a) and hexdump -C,
// and back: the same bytes at the same addresses.
TEST(HexSourcesEndToEnd, DumpsOfXxdAndHexdumpReadBack)
{
    const Dumper dumpers[] = {
        {"xxd", "xxd img.dat > img.dmp"},
        {"xxd", "xxd -o 0x7000 img.dat > img.dmp"},
        {"xxd", "xxd -a -o 0x2000 img.dat > img.dmp"},
        {"hexdump", "hexdump -C img.dat > img.dmp"},
    };
    const size_t sizes[] = {1, 15, 16, 17, 333, 4096, 20000};
    for (const Dumper& dumper : dumpers) {
        if (!installed(dumper.program)) {
            std::printf("skipped: %s is not installed (Debian packages xxd, bsdextrautils)\n",
                        dumper.program);
            continue;
        }
        for (size_t size : sizes) {
            SCOPED_TRACE(std::string(dumper.command) + ", " + std::to_string(size) + " bytes");
            TempFolder folder;
            const std::string image = image_with_runs(size, static_cast<unsigned>(size));
            folder.write("img.dat", image);
            const std::string command = "cd '" + folder.path() + "' && " + dumper.command;
            ASSERT_EQ(std::system(command.c_str()), 0);
            const ToolRun run = folder.run({"img.dmp", "--from", "xxd", "/b", "-q"});
            EXPECT_EQ(run.exit_status, 0) << run.console;
            EXPECT_EQ(run.errors, "");
            EXPECT_EQ(folder.read("img.bin"), image);
        }
    }
    if (!installed("xxd")) {
        return;
    }
    TempFolder folder;
    folder.write("img.dat", std::string("\x01\x02\x03", 3));
    ASSERT_EQ(std::system(("cd '" + folder.path() + "' && xxd -o 0x7000 img.dat > img.dmp").c_str()), 0);
    ASSERT_EQ(folder.run({"img.dmp", "--from", "xxd", "/adr", "0x7001", "/p", "-q"}).exit_status, 0);
    EXPECT_EQ(folder.read("img.pbf"), crlf("IMG.EXE,28672,28674,28673\n010203,6\n") + "\x1A");
}

// The address column places the bytes, the character column is not read;
// a gap is filled with &HFF and named; lines that are no lines of a dump,
// or that go back, are refused at their line.
TEST(HexSourcesEndToEnd, DumpLinesByAddress)
{
    const std::string filled =
        "hd61dis: warning: g.dmp:2: &H7004-&H7007 lie in no line of the dump; they are filled with &HFF\n";
    const Reading cases[] = {
        {"c.dmp", "00007000: 4142 4344  0123\n00007004: 45    4567\n", {"--from", "xxd"}, 0,
         "Bin File Created.\n", "", "ABCDE"},
        {"h.dmp", "00001000  41 42 43 44  |41 42|\n*\n00001010\n", {"--from", "xxd"}, 0,
         "Bin File Created.\n", "", "ABCDABCDABCDABCD"},
        {"g.dmp", "00007000: 4142 4344  ABCD\n00007008: 4546  EF\n", {"--from", "xxd"}, 0,
         "Bin File Created.\n", filled, "ABCD\xFF\xFF\xFF\xFF" "EF"},
        {"b.dmp", "00007000: 4142 4344  ABCD\n00006008: 4546  EF\n", {"--from", "xxd"}, 1,
         "00006008: 4546  EF\nLine 2:Illigal Address (&H6008 lies below &H7004, where the line above ends)\n",
         "hd61dis: b.dmp:2: Illigal Address (&H6008 lies below &H7004, where the line above ends)\n", ""},
        {"s.dmp", "*\n", {"--from", "xxd"}, 1,
         "*\nLine 1:Illigal data (a '*' repeats the line above, and there is none)\n",
         "hd61dis: s.dmp:1: Illigal data (a '*' repeats the line above, and there is none)\n", ""},
        {"t.dmp", "0000FFFE: 4142 4344  ABCD\n", {"--from", "xxd"}, 1,
         "0000FFFE: 4142 4344  ABCD\nLine 1:Buffer over flow.\n", "hd61dis: t.dmp:1: Buffer over flow.\n", ""},
        {"w.dmp", "ABCD\nwords\n", {"--from", "xxd"}, 1,
         "words\nLine 2:Illigal Address (a line of a dump begins with its address)\n",
         "hd61dis: w.dmp:2: Illigal Address (a line of a dump begins with its address)\n", ""},
        {"x.dmp", "00007000: 4142  AB\n", {"--from", "xxd", "/adr", "0x7001", "0x7000"}, 0,
         "Bin File Created.\n",
         "hd61dis: warning: x.dmp: /adr values after the first are ignored: the first is the "
         "execute address, and the lines give the rest\n",
         "AB"},
        {"o.dmp", "00000000: 414 \n", {"--from", "xxd"}, 1,
         "00000000: 414 \nLine 1:Illigal data (an odd number of digits)\n",
         "hd61dis: o.dmp:1: Illigal data (an odd number of digits)\n", ""},
    };
    for (const Reading& c : cases) {
        expect_reading(c);
    }
}

}  // namespace
