// The long options through the real binary: each changes only what it
// says, and the specified output stays as it is without them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/e2e_support.h"

namespace {

// LD $28,0; CAL &H7012; a byte 0xB1 (a katakana) with JR; RTN.
const std::string kImage("\x42\x3C\x00\x77\x12\x70\xB1\xF7\xF7", 9);

// The listing of a plain run, to compare option runs against.
std::string plain_listing(const std::vector<std::string>& extra = {})
{
    // A folder of its own keeps the run apart from the caller's: no symbol.h can add names here,
    // and p.lst does not appear among the caller's files. The extra arguments go last, after the
    // fixed load address.
    TempFolder folder;
    folder.write("p.bin", kImage);
    std::vector<std::string> args{"p.bin", "/adr", "0x7000"};
    args.insert(args.end(), extra.begin(), extra.end());
    EXPECT_EQ(folder.run(args).exit_status, 0);
    return folder.read("p.lst");
}

// Drops each CR wherever it stands, which turns the CR LF text of a default run into what "--eol
// lf" is expected to give.
std::string without_cr(std::string text)
{
    std::string out;
    for (char c : text) {
        if (c != '\r') out += c;
    }
    return out;
}

TEST(LongOptions, OutputNamedOrOnStandardOutput)
{
    // The reference comes from another folder, so p.lst can be missing from this one and the
    // EXPECT_FALSE below shows that -o replaced the default name instead of adding a second file.
    const std::string listing = plain_listing();
    TempFolder folder;
    folder.write("p.bin", kImage);
    ToolRun run = folder.run({"p.bin", "/adr", "0x7000", "-o", "named.txt"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(folder.read("named.txt"), listing);
    EXPECT_FALSE(folder.exists("p.lst"));

    // Standard output takes the file, standard error the console.
    run = folder.run({"p.bin", "/adr", "0x7000", "-o", "-"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.console, listing);
    EXPECT_EQ(run.errors, kBanner + "Input : p.bin \n PASS 1 END \n PASS 2 END\nDISASSEMBLY COMPLETE\n");
    // named.txt is left from the first run; the run to standard output added no file.
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"named.txt", "p.bin"}));

    // A conversion, and a source without an extension once the output is named.
    folder.write("dump", kImage);
    // The number after the colon is the low byte of the sum of the data bytes, without the
    // address: 42+3C+00+77+12+70+B1+F7 = &H31F, so 1F. The second line starts at 0008 and still
    // gives F7 for its single byte F7.
    run = folder.run({"dump", "/adr", "0", "/pj", "--output=dump.pj"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(folder.read("dump.pj"), "0000 423C00771270B1F7:1F\r\n0008 F7:F7\r\n\x1A");
    // The named output may not be the source.
    run = folder.run({"p.bin", "/adr", "0", "/b", "-o", "p.bin"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, "hd61dis: p.bin: it is the source file\n");
    // The refusal has to come before the output is opened, since opening it for writing would
    // already have emptied the source.
    EXPECT_EQ(folder.read("p.bin"), kImage);
}

TEST(LongOptions, ASourceOnStandardOutputHoldsItsBodyInTheTemporaryFolder)
{
    TempFolder folder;
    folder.write("p.bin", kImage);
    // This run writes p.s by its default name as the reference; the run to standard output below
    // must give the same text apart from its line ends.
    ASSERT_EQ(folder.run({"p.bin", "/adr", "0x7000", "/nc"}).exit_status, 0);
    const std::string source = folder.read("p.s");
    std::filesystem::create_directory(folder.file("tmp"));
    // The temporary folder the POSIX build takes. The Windows build asks its
    // own system, and wine would keep files of its own there.
    const bool posix = !tool_runs_on_windows();
    // The tool gets TMPDIR through the environment it inherits from this process, so it must be
    // set before the run. The value ends in a slash, so that form of the path is covered as well.
    if (posix) setenv("TMPDIR", (folder.file("tmp") + "/").c_str(), 1);
    const ToolRun run = folder.run({"p.bin", "/adr", "0x7000", "/nc", "-o", "-", "--eol", "lf"});
    if (posix) unsetenv("TMPDIR");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.console, without_cr(source));
    // Whatever the run put in the temporary folder must be gone when it exits. On Windows TMPDIR
    // is not pointed here, so there the folder is empty in any case.
    EXPECT_TRUE(std::filesystem::is_empty(folder.file("tmp")));
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"p.bin", "p.s", "tmp"}));
}

TEST(LongOptions, OutputInAPipeline)
{
    TempFolder folder;
    folder.write("p.bin", kImage);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The tool writes its standard output into the pipe's write end. With -q and a conversion, the
    // HEX text is all that should come through.
    const int pid = start_tool(folder.path(), {"p.bin", "/adr", "0", "/hex", "-o", "-", "-q"},
                               ToolSetup{ends[1], -1});
    // The parent must give up its copy of the write end. While it stays open, read() below waits
    // for more data after the tool has exited, and the loop does not end.
    close(ends[1]);
    std::string piped;
    char block[256];
    // A pipe may hand over the output in pieces, so blocks are collected until read() returns 0 at
    // the end or a negative value on failure. The length is passed to append because the block has
    // no terminating zero.
    for (ssize_t got; (got = read(ends[0], block, sizeof block)) > 0;) piped.append(block, got);
    close(ends[0]);
    // The wait comes after the pipe is drained; a tool that filled the pipe with nobody reading
    // would block and not exit.
    EXPECT_EQ(wait_tool(pid, 30), 0);
    // The record holds 9 bytes at address 0000, type 00. Count and data add up to &H41F, and E1 is
    // what brings the low byte 1F to zero. The address adds nothing here.
    EXPECT_EQ(piped, ":09000000423C00771270B1F7F7E1\r\n:00000001FF\r\n\x1A");
}

TEST(LongOptions, SymbolFileNamedOrNone)
{
    // The reference listing is made with the same definition in symbol.h, which is read without
    // being asked for. The lambda's folder is gone once the text is returned.
    const std::string with_symbols = [] {
        TempFolder folder;
        folder.write("p.bin", kImage);
        folder.write("symbol.h", "PRINT: EQU &H7012 ;prints\n");
        EXPECT_EQ(folder.run({"p.bin", "/adr", "0x7000"}).exit_status, 0);
        return folder.read("p.lst");
    }();
    TempFolder folder;
    folder.write("p.bin", kImage);
    folder.write("names.inc", "PRINT: EQU &H7012 ;prints\n");
    // This file gives the same address another name. If it were read instead of names.inc, or
    // along with it, the listing would differ from the reference.
    folder.write("symbol.h", "OTHER: EQU &H7012\n");
    ToolRun run = folder.run({"p.bin", "/adr", "0x7000", "--symbols", "names.inc"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(folder.read("p.lst"), with_symbols);

    // symbol.h is still in the folder, so a listing equal to the plain one shows that it was
    // passed over.
    run = folder.run({"p.bin", "/adr", "0x7000", "--no-symbols"});
    EXPECT_EQ(run.console, kBanner + "Input : p.bin \n PASS 1 END \n PASS 2 END\nDISASSEMBLY COMPLETE\n");
    EXPECT_EQ(folder.read("p.lst"), plain_listing());

    // A symbol file asked for by name must exist, or the run fails. Without the option a missing
    // symbol.h is no error, as the plain runs show.
    run = folder.run({"p.bin", "/adr", "0x7000", "--symbols", "missing.h"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.console, kBanner + "Symbol file not found.\n");
    EXPECT_EQ(run.errors, "hd61dis: missing.h: no such file\n");

    // The second line defines A again. Two messages are expected: the error with file and line,
    // then the warning that the rest of the file was not read.
    folder.write("bad.h", "A: EQU 1\nA: EQU 2\n");
    run = folder.run({"p.bin", "/adr", "0x7000", "--symbols", "bad.h"});
    EXPECT_EQ(run.errors,
              "hd61dis: bad.h:2: ERROR CODE:016 LABEL Already Defined\n"
              "hd61dis: warning: bad.h:2: reading stopped at this error; later lines are not read\n");
}

TEST(LongOptions, FormsByNameAndPartsOfARawBinary)
{
    TempFolder folder;
    // The extension .dat says nothing of the form, so --from has to make the tool read the digits
    // as text; taken as a raw binary, the file would give the characters themselves.
    folder.write("dump.dat", "42 3C 00\r\n");
    ToolRun run = folder.run({"dump.dat", "/adr", "0", "/b", "--from", "txt"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(folder.read("dump.bin"), std::string("\x42\x3C\x00", 3));

    // Three parts that can be told apart: 65536 bytes of &H11, 16 bytes of &H22 from offset 65536,
    // and "tail" from offset 65552. The offsets lie beyond 16 bits, so a skip cut to 16 bits would
    // land in the first part.
    folder.write("rom.dat", std::string(0x10000, '\x11') + std::string(16, '\x22') + "tail");
    // The numbers of the long options are tried in three notations: 0x and &H here, decimal in the
    // next run.
    run = folder.run({"rom.dat", "/adr", "0x100", "/b", "-o", "bank.bin", "--skip", "0x10000",
                      "--length", "&H10"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(folder.read("bank.bin"), std::string(16, '\x22'));
    // 65552 is 65536 + 16, just past the &H22 bytes. With no --length the rest of the file is
    // taken.
    run = folder.run({"rom.dat", "/adr", "0", "/b", "-o", "end.bin", "--skip", "65552"});
    EXPECT_EQ(folder.read("end.bin"), "tail");
}

TEST(LongOptions, QuietAndVerbose)
{
    TempFolder folder;
    folder.write("p.bin", kImage);
    ToolRun run = folder.run({"p.bin", "/adr", "0x7000", "-q"});
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(run.errors, "");
    // The same holds for a conversion, and for the long spelling of -q.
    run = folder.run({"p.bin", "/adr", "0", "/p", "--quiet"});
    EXPECT_EQ(run.console, "");
    // Errors still show.
    run = folder.run({"missing.bin", "/adr", "0", "-q"});
    EXPECT_EQ(run.console, "Invalid File Name.\n");
    EXPECT_EQ(run.exit_status, 1);

    run = folder.run({"p.bin", "/adr", "0x7000", "-v"});
    // The whole of standard error is compared, so -v adds these two lines and no more; the second
    // names the output by its default name.
    EXPECT_EQ(run.errors, "hd61dis: reading p.bin\nhd61dis: wrote p.lst\n");
}

TEST(LongOptions, StrictFailsOnEveryKindOfWarning)
{
    // One run that must warn. An empty symbols text means that no symbol.h is written, and args go
    // between the source name and --strict.
    struct Case {
        const char* what;
        std::string source;
        std::string content;
        std::string symbols;
        std::vector<std::string> args;
        std::string output;
    };
    const std::string picture(1600, '\x55');
    // Each case must raise exactly one warning, because the message checked below counts "1
    // warning". In the first, 300 bytes start at &HFF00, where only 256 addresses are left; in the
    // last, the records leave &H1001 and &H1002 uncovered.
    const Case cases[] = {
        {"source longer than the room", "p.dat", std::string(300, '\x11'), "", {"/adr", "0xFF00", "/b"}, "p.bin.out"},
        {"execute address outside", "p.dat", kImage, "", {"/adr", "0x7000", "0x9000"}, "p.lst"},
        {"symbol line without line feed", "p.dat", kImage, "A: EQU &HF001\nB: EQU &HF002", {"/adr", "0"}, "p.lst"},
        {"symbol error", "p.dat", kImage, "A: EQU &HF001\nA: EQU &HF002\n", {"/adr", "0"}, "p.lst"},
        {"picture name taken", "p.dat", kImage, "Img0002: SAB 0,1\n SAB 2,3\n", {"/adr", "0", "/img"}, "p.lst"},
        {"bitmap keeps part of the image", "p.dat", picture, "", {"/adr", "0", "/bmp"}, "p.bmp"},
        {"gap between Intel HEX records", "p.hex", ":01100000AA45\n:01100300BB31\n:00000001FF\n", "",
         {"/b"}, "p.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        folder.write(c.source, c.content);
        if (!c.symbols.empty()) folder.write("symbol.h", c.symbols);
        std::vector<std::string> args{c.source};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("--strict");
        const ToolRun run = folder.run(args);
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_NE(run.errors.find("hd61dis: warning: "), std::string::npos);
        EXPECT_NE(run.errors.find("hd61dis: --strict: 1 warning; no output is written\n"),
                  std::string::npos) << run.errors;
        // The folder must hold the inputs and nothing else, so a partly written output fails the
        // test too. The names are sorted to match the order in which entries() gives them.
        std::vector<std::string> expected{c.source};
        if (!c.symbols.empty()) expected.push_back("symbol.h");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(folder.entries(), expected);
    }
}

TEST(LongOptions, CharacterSetsAndLineEnds)
{
    const std::string raw = plain_listing();
    const std::string ascii = plain_listing({"--charset", "ascii"});
    const std::string utf8 = plain_listing({"--charset=utf8"});
    // The byte 00 shows as a space in the raw set and as a dot in ASCII.
    EXPECT_NE(raw.find("7000: 423C00\t\"B< \""), std::string::npos);
    EXPECT_NE(ascii.find("7000: 423C00\t\"B<.\""), std::string::npos);
    EXPECT_NE(ascii.find("7006: B1F7\t\"..\""), std::string::npos);
    // B1 is the halfwidth katakana U+FF71, three bytes in UTF-8. F7 has no character there and
    // stays a dot.
    EXPECT_NE(utf8.find("7006: B1F7\t\"\xEF\xBD\xB1.\""), std::string::npos);
    // Naming raw changes nothing, so it is the default.
    EXPECT_EQ(plain_listing({"--charset", "raw"}), raw);

    const std::string lf = plain_listing({"--eol", "lf"});
    EXPECT_EQ(lf, without_cr(raw));
    EXPECT_EQ(plain_listing({"/nc", "--eol", "lf"}), without_cr(plain_listing({"/nc"})));
    // The transfer forms keep their CR LF and 0x1A.
    TempFolder folder;
    folder.write("p.bin", kImage);
    ASSERT_EQ(folder.run({"p.bin", "/adr", "0", "/pj", "--eol", "lf"}).exit_status, 0);
    EXPECT_EQ(folder.read("p.hex"), "0000 423C00771270B1F7:1F\r\n0008 F7:F7\r\n\x1A");
}

TEST(LongOptions, IntelHexReadsBackWhatTheToolWrites)
{
    // The sizes run from a single byte to 65536, which fills the 16-bit address range from 0 to
    // &HFFFF; 17 and 4097 lie one past a power of two.
    for (const size_t size : {size_t{1}, size_t{16}, size_t{17}, size_t{4097}, size_t{65536}}) {
        SCOPED_TRACE(size);
        TempFolder folder;
        std::string image;
        // The pattern repeats after 251 bytes, a prime, so it does not line up with records of a
        // power-of-two length, and a lost or swapped record shows. It begins 0, 131, 11, since 262
        // - 251 = 11.
        for (size_t i = 0; i < size; ++i) image += static_cast<char>(i * 131 % 251);
        folder.write("p.bin", image);
        ASSERT_EQ(folder.run({"p.bin", "/adr", "0", "/hex"}).exit_status, 0);
        // No /adr is given, because the records carry their own addresses. The result goes to
        // p.bin, over the first file, so the comparison uses the copy in memory.
        ToolRun run = folder.run({"p.hex", "/b"});
        EXPECT_EQ(run.exit_status, 0) << run.console;
        EXPECT_EQ(folder.read("p.bin"), image);
        // objcopy's Intel HEX of the same bytes reads back alike.
        if (size <= 4097 && std::system("command -v objcopy >/dev/null 2>&1") == 0) {
            const std::string command = "cd " + folder.path() +
                                        " && objcopy -I binary -O ihex p.bin o.hx 2>/dev/null";
            ASSERT_EQ(std::system(command.c_str()), 0);
            // The extension .hx is also taken for Intel HEX, without --from.
            run = folder.run({"o.hx", "/b", "-o", "o.bin"});
            EXPECT_EQ(run.exit_status, 0) << run.console;
            EXPECT_EQ(folder.read("o.bin"), image);
        }
    }
}

TEST(LongOptions, IntelHexGapsWarnAndFaultsNameTheLine)
{
    TempFolder folder;
    // One byte at &H1000 and one at &H1003, each with a correct checksum: 01+10+00+00+AA = BB, and
    // BB+45 = &H100.
    folder.write("g.hex", ":01100000AA45\n:01100300BB31\n:00000001FF\n");
    ToolRun run = folder.run({"g.hex", "/b"});
    EXPECT_EQ(run.exit_status, 0);
    // The image starts at the lowest address of a record, not at 0, so it is four bytes long: AA,
    // two fill bytes, BB.
    EXPECT_EQ(folder.read("g.bin"), std::string("\xAA\xFF\xFF\xBB", 4));
    EXPECT_EQ(run.errors,
              "hd61dis: warning: g.hex: &H1001-&H1002 lie in no record; they are filled with &HFF\n");
    // The first record again with its checksum one too high: the sum ends in 01 instead of 00.
    // Unlike a gap, this stops the run, and no s.bin is written.
    folder.write("s.hex", ":01100000AA46\n:00000001FF\n");
    run = folder.run({"s.hex", "/b"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.console, kBanner + "Input : s.hex \n:01100000AA46\nLine 1:Sum Error.\n");
    EXPECT_EQ(run.errors, "hd61dis: s.hex:1: Sum Error.\n");
    EXPECT_FALSE(folder.exists("s.bin"));
}

}  // namespace

namespace {

TEST(LongOptions, EveryFailureNamesFileAndReasonOnStandardError)
{
    // An empty source means that no file is written, for the case where it is missing; empty
    // content with a name, as for e.bin, writes a file of no bytes.
    struct Case {
        std::string source;
        std::string content;
        std::vector<std::string> args;
        std::string errors;
    };
    const Case cases[] = {
        {"", "", {"missing.bin", "/adr", "0"}, "hd61dis: missing.bin: no such file\n"},
        {"PROG", "x", {"PROG", "/adr", "0"},
         "hd61dis: PROG: the file name needs an extension other than the output's; or name the "
         "output with -o\n"},
        {"p.bin", "x", {"p.bin"}, "hd61dis: p.bin: no load address; give it with /adr START\n"},
        {"e.bin", "", {"e.bin", "/adr", "0"}, "hd61dis: e.bin: the source holds no bytes of an image\n"},
        {"p.pbf", "N,0,2\r\n", {"p.pbf"}, "hd61dis: p.pbf:1: PBF File Read Error.\n"},
        {"p.bmp", "BM", {"p.bmp"}, "hd61dis: p.bmp: Illigal bitmap data file.\n"},
        {"p.bas", "10 REM\r\n20 DATA 01,02\r\n", {"p.bas", "/adr", "0"},
         "hd61dis: p.bas:2: Sum Error. 2 1 2\n"
         "hd61dis: p.bas:2: the line gives the checksum &H02; its bytes make &H01, the low "
         "byte of their sum &H0001, which the checksum must equal\n"},
        {"p.txt", "01 G0\r\n", {"p.txt", "/adr", "0"}, "hd61dis: p.txt:1: Illigal data\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        TempFolder folder;
        if (!c.source.empty()) folder.write(c.source, c.content);
        const ToolRun run = folder.run(c.args);
        EXPECT_EQ(run.exit_status, 1);
        // Equality, not a search: a further line on standard error fails the case as well.
        EXPECT_EQ(run.errors, c.errors);
    }
}

}  // namespace

namespace {

// The map list in the order asked for; the rest of the listing and the
// exported symbol file stay as without the option.
TEST(LongOptions, MapListByAddressOrByName)
{
    // "b" sorts after the capitals; ZED and Ab share an address.
    const std::string symbols = "ZED: EQU &H7008\nb: EQU &H7001\nAb: EQU &H7008\nA: EQU &H9000\n";
    const std::string head = " LABEL           : ADDRESS(hex)    LABEL           : ADDRESS(hex)\r\n"
                             "------------------------------------------------------------------\r\n";
    // The rows expected between the head and the end of the map, with START among them, which
    // comes from the execute address and not from symbol.h.
    struct Case {
        std::string order;
        std::string map;
    };
    // By address, ZED stays before Ab at &H7008, as in symbol.h, so equal addresses are not sorted
    // by name. By name, the order is that of the character codes, which puts "b" after ZED.
    const Case cases[] = {
        {"address", " START           :   7000h         b               :   7001h\r\n"
                    " ZED             :   7008h         Ab              :   7008h\r\n"
                    " A               :   9000h        \r\n"},
        {"name", " A               :   9000h         Ab              :   7008h\r\n"
                 " START           :   7000h         ZED             :   7008h\r\n"
                 " b               :   7001h        \r\n"},
    };
    TempFolder folder;
    folder.write("p.bin", kImage);
    folder.write("symbol.h", symbols);
    // The second 0x7000 is the execute address; it gives the label START.
    const std::vector<std::string> args{"p.bin", "/adr", "0x7000", "0x7000", "-q", "--export-symbols", "p.sym"};
    ASSERT_EQ(folder.run(args).exit_status, 0);
    // The listing and the export are read before the loop, because each ordered run writes over
    // both files.
    const std::string listing = folder.read("p.lst");
    // The export's entries, after the header that quotes the command line.
    const auto entries = [](const std::string& text) { return text.substr(text.find("\r\n\r\n")); };
    const std::string exported = entries(folder.read("p.sym"));
    const size_t map_at = listing.find(head) + head.size();
    // The match begins at the empty line after the map, so the last map row keeps its own CR LF
    // and belongs to the part that is replaced.
    const size_t map_end = listing.find("\r\n START ADDRESS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        std::vector<std::string> ordered = args;
        ordered.insert(ordered.end(), {"--map-order", c.order});
        const ToolRun run = folder.run(ordered);
        EXPECT_EQ(run.exit_status, 0) << run.errors;
        // b is at &H7001, the second byte of the three-byte instruction 42 3C 00 at &H7000. The
        // warning shows in spite of -q.
        EXPECT_EQ(run.errors, "hd61dis: warning: symbol.h:2: b (&H7001) lies inside the instruction at &H7000\n");
        // The reference with its map rows exchanged: everything before and after them must be the
        // same to the byte.
        EXPECT_EQ(folder.read("p.lst"), listing.substr(0, map_at) + c.map + listing.substr(map_end));
        EXPECT_EQ(entries(folder.read("p.sym")), exported);
    }
    // There is no load address either, yet the message is about the order alone, so the option's
    // value is checked first.
    const ToolRun refused = folder.run({"p.bin", "--map-order", "list"});
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_EQ(refused.errors, "hd61dis: --map-order list: the map orders are address and name; try 'hd61dis --help'\n");
}

}  // namespace
