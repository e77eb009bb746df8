// Bad input through the real binary: every row is either refused with its
// message and exit status 1, or read exactly as far as the form allows. In
// every row the folder afterwards holds only what was put there (plus the
// output of a run that succeeds): no temporary or partial file, and an older
// output file of the same name keeps its content when the run fails.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/e2e_support.h"

namespace {

// Drives the real binary with faulty, truncated, overlong or blocked input and compares its
// console text, exit status and leftover files with what each case spells out. The conversion
// cases are tables of Row values that check_row runs one by one, each in a TempFolder of its own.
// The symbol file cases compare two runs instead: the listing made with a faulty symbol.h must
// equal one made with a clean file or none. The remaining tests put folders or permission bits in
// the way of the source, the output or symbol.h and spell out their steps themselves. No state
// passes from one case to the next, so rows can be added or reordered freely.
const std::string kOld = "older output\r\n";
const std::string kPjDone = "PJ HEX format File Created.\n";

// The blank before the line feed belongs to the expected text, since the console is compared byte
// for byte.
std::string input_line(const std::string& source)
{
    return "Input : " + source + " \n";
}

// Bytes from..to inclusive.
std::string byte_run(int from, int to)
{
    std::string bytes;
    // The counter is an int so that a run up to 0xFF ends; an unsigned char would wrap from 255 to
    // 0 and loop forever. A run from 0 keeps its NUL, because bytes are appended one by one and
    // not as a C string.
    for (int b = from; b <= to; ++b) {
        bytes += static_cast<char>(b);
    }
    return bytes;
}

std::string repeat(const std::string& piece, size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

// The 62-byte header of a one-bit 192 x 32 picture (black, white palette).
std::string bmp_header_192x32()
{
    // The fields must come in exactly this order, as nothing but position identifies them. The
    // sizes hang together: 192 x 32 pixels at one bit each are 768 bytes, and 62 + 768 = 830 is
    // the file size. Change one and the others must follow.
    std::string header("BM", 2);
    const auto put32 = [&header](uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            // Lowest byte first, whatever the byte order of the host: 830 is 0x033E and becomes 3E
            // 03 00 00. The shift binds tighter than the &, so no parentheses are needed.
            header += static_cast<char>(value >> (8 * i) & 0xFF);
        }
    };
    const auto put16 = [&header](uint16_t value) {
        header += static_cast<char>(value & 0xFF);
        header += static_cast<char>(value >> 8);
    };
    put32(830);
    put32(0);
    put32(62);
    put32(40);
    put32(192);
    put32(32);
    put16(1);
    put16(1);
    put32(0);
    put32(768);
    put32(3780);
    put32(3780);
    put32(0);
    put32(0);
    put32(0);
    put32(0x00FFFFFF);
    return header;
}

// Rows are filled in by position, so a new field in the middle would shift the values of every
// table below.
struct Row {
    const char* what;
    std::string source;                 // file name
    std::string content;                // its bytes
    std::vector<std::string> switches;  // after the source name
    // Must differ from the source name, since check_row expects two separate entries in the
    // folder.
    std::string target;                 // the output name; an older file is planted there
    std::string console;                // after the banner
    int exit_status;
    // Left empty in rows that fail; check_row then compares the target with kOld and never looks
    // at this.
    std::string output;  // the target's content after a successful run
};

// Plants the source and an older target, runs the tool with the source name first and the switches
// after it, then checks console, status, target and folder. It uses only EXPECT checks, so one
// failing row still shows all its differences and the rows after it run too.
void check_row(const Row& row)
{
    SCOPED_TRACE(row.what);
    TempFolder folder;
    folder.write(row.source, row.content);
    folder.write(row.target, kOld);
    std::vector<std::string> args{row.source};
    args.insert(args.end(), row.switches.begin(), row.switches.end());
    const ToolRun run = folder.run(args);
    EXPECT_EQ(run.console, kBanner + row.console);
    EXPECT_EQ(run.exit_status, row.exit_status);
    // One check covers both outcomes: a successful run must have replaced the planted file, a
    // refused one must have left its bytes alone.
    EXPECT_EQ(folder.read(row.target), row.exit_status == 0 ? row.output : kOld);
    std::vector<std::string> expected{row.source, row.target};
    // The lists are compared element by element and the order depends on the row: p.dat sorts
    // before p.hex, but p.txt after it.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.entries(), expected);
}

// The PJ HEX file the tool writes for the raw bytes at start: the oracle for
// rows whose image is too long to spell out.
std::string pj_hex_of(const std::string& bytes, const std::string& start)
{
    TempFolder folder;
    folder.write("raw.dat", bytes);
    const ToolRun run = folder.run({"raw.dat", "/adr", start, "/pj"});
    // An ASSERT cannot stand here, because it returns without a value and this function returns a
    // string.
    EXPECT_EQ(run.exit_status, 0);
    return folder.read("raw.hex");
}

TEST(BadInput, EmptyTruncatedAndGarbageSources)
{
    const std::string garbage = byte_run(0x80, 0xBF);  // no line end, blank or NUL in it
    const std::string all_bytes = byte_run(0x00, 0xFF);
    const std::string header = bmp_header_192x32();
    // Messages are compared whole, spelling included. Echoed lines have lost their blanks: "10
    // DATA 0102,0" comes back as "10DATA0102,0", and its "4 3 0" fits four data digits, their sum
    // 01 + 02 = 3 and the 0 that was read. In "1000 0102" without a colon the last pair counts as
    // the checksum, hence "2 1 2". The cut bitmaps are one byte short each: 61 of 62 and 767 of
    // 768. A good output line ends in the byte sum, as in AB:AB, and a Ctrl-Z closes the file.
    const Row rows[] = {
        // Empty files of every form.
        {"empty raw", "p.dat", "", {"/adr", "0", "/pj"}, "p.hex",
         input_line("p.dat") + "File no data.\n", 1, ""},
        {"empty pbf", "p.pbf", "", {"/pj"}, "p.hex", input_line("p.pbf") + "PBF File Read Error.\n", 1, ""},
        {"empty bas", "p.bas", "", {"/adr", "0", "/pj"}, "p.hex", input_line("p.bas") + "File no data.\n", 1, ""},
        {"empty hex", "p.HEX", "", {"/pj"}, "p.hx", input_line("p.HEX") + "File no data.\n", 1, ""},
        {"empty bmp", "p.bmp", "", {"/pj"}, "p.hex", input_line("p.bmp") + "Illigal bitmap data file.\n", 1, ""},
        {"empty txt", "p.txt", "", {"/adr", "0", "/pj"}, "p.hex", input_line("p.txt") + "File no data.\n", 1, ""},

        // A raw binary of any length is valid; one byte is enough.
        {"one raw byte", "p.dat", "\xAB", {"/adr", "&H10", "/pj"}, "p.hex", input_line("p.dat") + kPjDone, 0,
         "0010 AB:AB\r\n\x1A"},

        // Truncated files.
        {"pbf header without line end", "p.pbf", "N,0,2,0", {"/pj"}, "p.hex",
         input_line("p.pbf") + "PBF File Read Error.\n", 1, ""},
        {"pbf header with two numbers", "p.pbf", "N,0,2\r\n0102,3\r\n", {"/pj"}, "p.hex",
         input_line("p.pbf") + "PBF File Read Error.\n", 1, ""},
        {"pbf data line cut before its sum", "p.pbf", "N,0,2,0\r\n0102", {"/pj"}, "p.hex",
         input_line("p.pbf") + "PBF File Read Error.\n", 1, ""},
        {"pbf last data line without line end", "p.pbf", "N,0,2,0\r\n0102,3", {"/pj"}, "p.hex",
         input_line("p.pbf") + kPjDone, 0, "0000 0102:03\r\n\x1A"},
        {"bas data line cut before its checksum", "p.bas", "10 DATA 0102", {"/adr", "0", "/pj"}, "p.hex",
         input_line("p.bas") + "10DATA0102\nBAS File Read Error.\n", 1, ""},
        {"bas checksum cut short", "p.bas", "10 DATA 0102,0", {"/adr", "0", "/pj"}, "p.hex",
         input_line("p.bas") + "10DATA0102,0\nLine 1:Sum Error. 4 3 0\n", 1, ""},
        {"bas last line without line end", "p.bas", "10 DATA 0102,03", {"/adr", "0", "/pj"}, "p.hex",
         input_line("p.bas") + kPjDone, 0, "0000 0102:03\r\n\x1A"},
        {"hex line cut before its checksum", "p.HEX", "1000 0102", {"/pj"}, "p.hx",
         input_line("p.HEX") + "10000102\nLine 1:Sum Error. 2 1 2\n", 1, ""},
        {"hex second line cut short", "p.HEX", "1000 0102:03\r\n10", {"/pj"}, "p.hx",
         input_line("p.HEX") + "10\nLine 2:Illigal Address 1002 10\n", 1, ""},
        {"bmp header cut short", "p.bmp", header.substr(0, 61), {"/pj"}, "p.hex",
         input_line("p.bmp") + "Illigal bitmap data file.\n", 1, ""},
        {"bmp pixels cut short", "p.bmp", header + std::string(767, '\xFF'), {"/pj"}, "p.hex",
         input_line("p.bmp") + "Pixel Size = 192 x 32\nColor = 1\nIlligal bitmap data file.\n", 1, ""},
        {"txt ending in half a pair", "p.txt", "01 02 0", {"/adr", "0", "/pj"}, "p.hex",
         input_line("p.txt") + kPjDone, 0, "0000 010200:03\r\n\x1A"},

        // Binary garbage given as a text form.
        {"garbage as pbf", "p.pbf", garbage, {"/pj"}, "p.hex", input_line("p.pbf") + "PBF File Read Error.\n", 1, ""},
        {"garbage as bas", "p.bas", garbage, {"/adr", "0", "/pj"}, "p.hex",
         input_line("p.bas") + "File no data.\n", 1, ""},
        {"garbage as hex", "p.HEX", garbage, {"/pj"}, "p.hx",
         input_line("p.HEX") + garbage + "\nIlligal Address\n", 1, ""},
        {"garbage as txt", "p.txt", garbage, {"/adr", "0", "/pj"}, "p.hex",
         input_line("p.txt") + garbage + "Illigal data\n", 1, ""},
        // Every byte value in order: the first line is cut at its NUL and so
        // is empty; the second holds 0x0B 0x0C.
        {"all bytes as pbf", "p.pbf", all_bytes, {"/pj"}, "p.hex",
         input_line("p.pbf") + "PBF File Read Error.\n", 1, ""},
        {"all bytes as bas", "p.bas", all_bytes, {"/adr", "0", "/pj"}, "p.hex",
         input_line("p.bas") + "File no data.\n", 1, ""},
        {"all bytes as hex", "p.HEX", all_bytes, {"/pj"}, "p.hx",
         input_line("p.HEX") + "\x0B\x0C\nIlligal Address\n", 1, ""},
        {"garbage as bmp", "p.bmp", garbage + garbage, {"/pj"}, "p.hex",
         input_line("p.bmp") + "Illigal bitmap data file.\n", 1, ""},
        {"all bytes as txt", "p.txt", all_bytes, {"/adr", "0", "/pj"}, "p.hex",
         input_line("p.txt") + "\x0B\x0CIlligal data\n", 1, ""},
    };
    for (const Row& row : rows) {
        check_row(row);
    }
}

// A text line holds 256 bytes at most, its line end included. A longer
// text dump line is read on in pieces; in the other forms a longer line is
// refused, also when its first 256 bytes would be a valid line by
// themselves, since the rest of the source would be lost.
TEST(BadInput, LinesOf255To257Characters)
{
    // An odd number of digits leaves a lone C at the end of the line. It becomes the byte 0x0C and
    // does not pair up with the 77 on the next line, which is what the expected bytes show.
    const std::string pairs255 = repeat("AB", 127) + "C";
    const std::string pairs256 = repeat("AB", 128);
    const std::string bytes127 = repeat("\xAB", 127);
    // Row names count the characters before the line end. The padding is worked out from the text
    // in front: "N,0,0,0" has 7 characters, so 248 blanks make 255 and the line feed fills the
    // 256th byte. One blank more and the line is refused. In the comment line of 257 the echo
    // shows the first 256 bytes without the blank: "20REM" and 250 of the 251 x.
    const Row rows[] = {
        {"txt line of 255", "p.txt", pairs255 + "\r\n77\r\n", {"/adr", "0", "/pj"}, "p.hex",
         input_line("p.txt") + kPjDone, 0, pj_hex_of(bytes127 + "\x0C\x77", "0")},
        {"txt line of 256", "p.txt", pairs256 + "\r\n77\r\n", {"/adr", "0", "/pj"}, "p.hex",
         input_line("p.txt") + kPjDone, 0, pj_hex_of(bytes127 + "\xAB\x77", "0")},
        {"txt line of 257", "p.txt", pairs256 + "C\r\n77\r\n", {"/adr", "0", "/pj"}, "p.hex",
         input_line("p.txt") + kPjDone, 0, pj_hex_of(bytes127 + "\xAB\x0C\x77", "0")},
        {"pbf header of 255", "p.pbf", "N,0,0,0" + repeat(" ", 248) + "\n00,0\n", {"/pj"}, "p.hex",
         input_line("p.pbf") + kPjDone, 0, "0000 00:00\r\n\x1A"},
        {"pbf header of 256", "p.pbf", "N,0,0,0" + repeat(" ", 249) + "\n00,0\n", {"/pj"}, "p.hex",
         input_line("p.pbf") + "PBF File Read Error.\n", 1, ""},
        {"pbf header of 257", "p.pbf", "N,0,0,0" + repeat(" ", 250) + "\n00,0\n", {"/pj"}, "p.hex",
         input_line("p.pbf") + "PBF File Read Error.\n", 1, ""},
        {"pbf data line of 255", "p.pbf", "N,0,1,0\n0102,3" + repeat(" ", 249) + "\n0304,7\n", {"/pj"}, "p.hex",
         input_line("p.pbf") + kPjDone, 0, "0000 01020304:0A\r\n\x1A"},
        {"pbf data line of 256", "p.pbf", "N,0,1,0\n0102,3" + repeat(" ", 250) + "\n0304,7\n", {"/pj"}, "p.hex",
         input_line("p.pbf") + "PBF File Read Error.\n", 1, ""},
        {"pbf data line of 257", "p.pbf", "N,0,1,0\n0102,3" + repeat(" ", 250) + "7\n", {"/pj"}, "p.hex",
         input_line("p.pbf") + "PBF File Read Error.\n", 1, ""},
        {"bas line of 255", "p.bas", "10 DATA 0102,03" + repeat(" ", 240) + "\n20 DATA 03,03\n", {"/adr", "0", "/pj"},
         "p.hex", input_line("p.bas") + kPjDone, 0, "0000 010203:06\r\n\x1A"},
        {"bas line of 256", "p.bas", "10 DATA 0102,03" + repeat(" ", 241) + "\n20 DATA 03,03\n", {"/adr", "0", "/pj"},
         "p.hex", input_line("p.bas") + "10DATA0102,03\nBAS File Read Error.\n", 1, ""},
        {"bas comment line of 257", "p.bas", "10 DATA 0102,03\n20 REM" + repeat("x", 251) + "\n30 DATA 03,03\n",
         {"/adr", "0", "/pj"}, "p.hex", input_line("p.bas") + "20REM" + repeat("x", 250) + "\nBAS File Read Error.\n",
         1, ""},
        {"hex line of 255", "p.HEX", "0000 0102:03" + repeat(" ", 243) + "\n0002 03:03\n", {"/pj"}, "p.hx",
         input_line("p.HEX") + kPjDone, 0, "0000 010203:06\r\n\x1A"},
        {"hex line of 256", "p.HEX", "0000 0102:03" + repeat(" ", 244) + "\n0002 03:03\n", {"/pj"}, "p.hx",
         input_line("p.HEX") + "00000102:03\nIlligal data\n", 1, ""},
        {"hex line of 257", "p.HEX", "0000 0102:03" + repeat(" ", 244) + "3\n", {"/pj"}, "p.hx",
         input_line("p.HEX") + "00000102:03\nIlligal data\n", 1, ""},
    };
    for (const Row& row : rows) {
        check_row(row);
    }
}

// The effective user id counts, because file permissions are checked against it. Root passes them
// regardless of the mode bits, so tests that rely on chmod would see the files opened and must
// skip.
bool running_as_root()
{
    return geteuid() == 0;
}

TEST(BadInput, FoldersInPlaceOfFiles)
{
    {
        SCOPED_TRACE("source is a folder");
        TempFolder folder;
        // A fatal check, since without the folder in place the run would test something else.
        ASSERT_EQ(mkdir(folder.file("p.txt").c_str(), 0755), 0);
        const ToolRun run = folder.run({"p.txt", "/adr", "0", "/pj"});
        EXPECT_EQ(run.console, kBanner + input_line("p.txt") + "Invalid File Name.\n");
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"p.txt"});
    }
    {
        SCOPED_TRACE("output name taken by a folder");
        TempFolder folder;
        folder.write("p.txt", "0102\r\n");
        ASSERT_EQ(mkdir(folder.file("p.hex").c_str(), 0755), 0);
        const ToolRun run = folder.run({"p.txt", "/adr", "0", "/pj"});
        EXPECT_EQ(run.console, kBanner + input_line("p.txt") + "File Create Error.\n");
        EXPECT_EQ(run.exit_status, 1);
        // The extra parentheses keep the macro from taking the comma inside the braces as an
        // argument separator; lists of one name do without them.
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"p.hex", "p.txt"}));
        // entries() lists only the top level, so a file left inside the folder would go unnoticed
        // without this check.
        EXPECT_TRUE(std::filesystem::is_empty(folder.file("p.hex")));
    }
}

TEST(BadInput, FoldersWithoutPermission)
{
    if (running_as_root()) {
        GTEST_SKIP() << "permissions do not bind root";
    }
    {
        SCOPED_TRACE("source in a folder that cannot be entered");
        TempFolder folder;
        ASSERT_EQ(mkdir(folder.file("locked").c_str(), 0755), 0);
        folder.write("locked/p.txt", "0102\r\n");
        // Mode 0 takes away the right to look up names inside, so the source cannot be reached
        // although it exists.
        ASSERT_EQ(chmod(folder.file("locked").c_str(), 0), 0);
        const ToolRun run = folder.run({"locked/p.txt", "/adr", "0", "/pj"});
        // The checks between the two chmod calls are EXPECT and not ASSERT, so that a mismatch
        // does not leave the test before the folder is opened up again.
        EXPECT_EQ(run.console, kBanner + input_line("locked/p.txt") + "Invalid File Name.\n");
        EXPECT_EQ(run.exit_status, 1);
        // Must come before the exists() checks, which need the right to enter the folder.
        ASSERT_EQ(chmod(folder.file("locked").c_str(), 0755), 0);
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"locked"});
        EXPECT_TRUE(std::filesystem::exists(folder.file("locked/p.txt")));
        EXPECT_FALSE(std::filesystem::exists(folder.file("locked/p.hex")));
    }
    {
        SCOPED_TRACE("output in a folder that cannot be written");
        TempFolder folder;
        ASSERT_EQ(mkdir(folder.file("ro").c_str(), 0755), 0);
        folder.write("ro/p.txt", "0102\r\n");
        // Reading and entering stay allowed, only creating files is not. The source therefore
        // opens and the run gets as far as the output.
        ASSERT_EQ(chmod(folder.file("ro").c_str(), 0555), 0);
        const ToolRun run = folder.run({"ro/p.txt", "/adr", "0", "/pj"});
        EXPECT_EQ(run.console, kBanner + input_line("ro/p.txt") + "File Create Error.\n");
        EXPECT_EQ(run.exit_status, 1);
        ASSERT_EQ(chmod(folder.file("ro").c_str(), 0755), 0);
        std::vector<std::string> inside;
        // Looks inside the folder itself, where a temporary file would lie. The iterator gives no
        // fixed order, which is harmless while a single name is expected.
        for (const auto& entry : std::filesystem::directory_iterator(folder.file("ro"))) {
            inside.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(inside, std::vector<std::string>{"p.txt"});
    }
}

// A faulty symbol file is reported and the run goes on with what was read
// before the fault; a last line without a line feed is not read. Each row's
// listing must equal the listing made with the clean symbol file beside it
// (or with none).
struct SymbolRow {
    const char* what;
    std::string symbols;  // the faulty "symbol.h"
    std::string clean;    // what it amounts to; empty for no symbol file
    std::string report;   // console lines between "Read Symbol file." and "Input"
};

// Fits a run on t.bin that needs two passes and succeeds. symbol_part holds the symbol file lines,
// which come before the "Input" line, and is empty when no symbol file was read.
std::string disassembly_console(const std::string& symbol_part)
{
    return kBanner + symbol_part + input_line("t.bin") + " PASS 1 END \n PASS 2 END\nDISASSEMBLY COMPLETE\n";
}

TEST(BadInput, FaultySymbolFilesAreReportedAndTheRunGoesOn)
{
    // The length is given because the image holds a 0x00; without it the string would end after
    // four bytes. Loaded at &H1000, the symbols A and B of the rows name the bytes at offsets 3
    // and 6, 0x77 and 0xF7.
    const std::string image("\x30\x08\x10\x77\x00\x10\xF7\xF8\xF9", 9);
    const std::string high_bytes = byte_run(0x80, 0xBF);
    // "; " and 253 x make 255 characters, 256 bytes with the line feed, which is still accepted.
    // The next string is one longer and is reported, and the symbol after it is lost, so the clean
    // file of those rows is empty.
    const std::string comment255 = "; " + repeat("x", 253);
    const std::string comment256 = "; " + repeat("x", 254);
    const SymbolRow rows[] = {
        {"empty", "", "", ""},
        {"last line without line feed", "A: EQU &H1003\nB: EQU &H1006", "A: EQU &H1003\n", ""},
        {"text before a Ctrl-Z", "A: EQU &H1003\nB: EQU &H1006\x1A\n", "A: EQU &H1003\n", ""},
        {"garbage without line feed", high_bytes, "", ""},
        {"garbage line", high_bytes + "\n", "",
         "ERROR CODE:006 Oprand Length is Too Long\n " + high_bytes + "\nSymbol read error.\n"},
        {"every byte value", byte_run(0, 255), "", ""},
        {"garbage after a good line", "A: EQU &H1003\n" + high_bytes + "\nB: EQU &H1006\n", "A: EQU &H1003\n",
         "ERROR CODE:006 Oprand Length is Too Long\n " + high_bytes + "\nSymbol read error.\n"},
        {"line of 255", comment255 + "\nA: EQU &H1003\n", "A: EQU &H1003\n", ""},
        {"line of 256", comment256 + "\nA: EQU &H1003\n", "",
         "ERROR CODE:005 Line Length is Too Long\n " + comment256 + "\nSymbol read error.\n"},
        {"line of 257", comment256 + "x\nA: EQU &H1003\n", "",
         "ERROR CODE:005 Line Length is Too Long\n " + comment256 + "\nSymbol read error.\n"},
    };
    for (const SymbolRow& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder reference;
        // Same file name and switches as in the faulty run below, so that the symbol file is the
        // only difference between the two listings.
        reference.write("t.bin", image);
        if (!row.clean.empty()) {
            reference.write("symbol.h", row.clean);
        }
        const ToolRun expected = reference.run({"t.bin", "/adr", "&H1000"});
        // The reference has to be sound before anything is compared with it. A failure here ends
        // the whole test, not just this row.
        ASSERT_EQ(expected.exit_status, 0);
        const std::string read_line = row.clean.empty() ? "" : "Read Symbol file.\n";
        ASSERT_EQ(expected.console, disassembly_console(read_line));

        TempFolder folder;
        folder.write("t.bin", image);
        folder.write("symbol.h", row.symbols);
        const ToolRun run = folder.run({"t.bin", "/adr", "&H1000"});
        // "Read Symbol file." is expected even for an empty symbol.h or one that yields no symbol;
        // only the reference run without the file lacks it.
        EXPECT_EQ(run.console, disassembly_console("Read Symbol file.\n" + row.report));
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(folder.read("t.lst"), reference.read("t.lst"));
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"symbol.h", "t.bin", "t.lst"}));
    }
}

TEST(BadInput, SymbolFileThatIsAFolderCountsAsNone)
{
    TempFolder folder;
    folder.write("t.bin", std::string("\xF7", 1));
    ASSERT_EQ(mkdir(folder.file("symbol.h").c_str(), 0755), 0);
    const ToolRun run = folder.run({"t.bin", "/adr", "0"});
    // No "Read Symbol file." line appears, unlike for an empty symbol.h, and there is no error
    // either.
    EXPECT_EQ(run.console, disassembly_console(""));
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"symbol.h", "t.bin", "t.lst"}));
}

TEST(BadInput, ListingNameTakenByAFolder)
{
    // The first element spells out its type because the list's element type is deduced from it;
    // {"/nc"} alone would not give one.
    for (const std::vector<std::string>& switches : {std::vector<std::string>{}, {"/nc"}}) {
        const std::string target = switches.empty() ? "t.lst" : "t.s";
        SCOPED_TRACE(target);
        TempFolder folder;
        folder.write("t.bin", std::string("\xF7", 1));
        ASSERT_EQ(mkdir(folder.file(target).c_str(), 0755), 0);
        std::vector<std::string> args{"t.bin", "/adr", "0"};
        args.insert(args.end(), switches.begin(), switches.end());
        const ToolRun run = folder.run(args);
        // The message comes at a different point in each mode: after the first pass for t.lst, but
        // only after both passes and the completion line for t.s.
        const std::string passes = switches.empty()
                                       ? " PASS 1 END \n"
                                       : " PASS 1 END \n PASS 2 END\nDISASSEMBLY COMPLETE\n";
        EXPECT_EQ(run.console, kBanner + input_line("t.bin") + passes + "File Create Error.\n");
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"t.bin", target}));
        EXPECT_TRUE(std::filesystem::is_empty(folder.file(target)));
    }
}

TEST(BadInput, UnreadableSymbolFileCountsAsNone)
{
    if (running_as_root()) {
        GTEST_SKIP() << "permissions do not bind root";
    }
    TempFolder folder;
    folder.write("t.bin", std::string("\xF7", 1));
    // The content is a valid symbol line, so the mode set next is the only thing that keeps it
    // from being read.
    folder.write("symbol.h", "A: EQU 1\n");
    ASSERT_EQ(chmod(folder.file("symbol.h").c_str(), 0), 0);
    const ToolRun run = folder.run({"t.bin", "/adr", "0"});
    EXPECT_EQ(run.console, disassembly_console(""));
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"symbol.h", "t.bin", "t.lst"}));
}

}  // namespace
