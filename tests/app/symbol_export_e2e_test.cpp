// "--export-symbols" through the real binary: the file it writes, read
// back with "--symbols" by the same command, gives the same listing or
// source file byte for byte; and it is written whole or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/symbol_export_file.h"
#include "support/e2e_support.h"

namespace {

// Random bytes with jumps, calls and word loads to random addresses of the
// image sprinkled in, so that the run makes labels of every kind.
std::string random_image(std::mt19937& random, size_t size, uint16_t origin)
{
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    for (size_t i = 0; i < size / 12; ++i) {
        const size_t at = random() % (size - 4);
        const uint16_t target = static_cast<uint16_t>(origin + random() % size);
        const char opcodes[] = {'\x37', '\x77', '\x30', '\x70', '\xD1'};
        const char opcode = opcodes[random() % 5];
        size_t k = at;
        bytes[k++] = opcode;
        if (opcode == '\xD1') bytes[k++] = static_cast<char>(random() % 32);
        bytes[k++] = static_cast<char>(target & 0xFF);
        bytes[k] = static_cast<char>(target >> 8);
    }
    return bytes;
}

// Names, inside and outside the image, some with comments, some that
// generated names would take, and data areas of every kind.
std::string random_symbols(std::mt19937& random, size_t size, uint16_t origin)
{
    std::ostringstream out;
    const int count = static_cast<int>(random() % 8);
    for (int k = 0; k < count; ++k) {
        const unsigned address = origin + random() % size;
        const char* comments[] = {"", " ;note", " ; spaced out ", " ;a;b:c"};
        const char* comment = comments[random() % 4];
        char name[16];
        std::snprintf(name, sizeof name, random() % 4 == 0 ? "LBL%04X" : "N%d",
                      random() % 4 == 0 ? address : static_cast<unsigned>(k));
        switch (random() % 5) {
        case 0:
            out << name << ": EQU " << (random() % 3 == 0 ? random() % 65536 : address) << comment << "\n";
            break;
        default: {
            const char* keywords[] = {"SA", "SAW", "SAS", "SAB"};
            const unsigned last = std::min<unsigned>(address + random() % 48, origin + size - 1);
            out << (random() % 2 ? std::string(name) + ": " : std::string(" "))
                << keywords[random() % 4] << " " << address << "," << last;
            if (random() % 3 == 0) out << "," << 1 + random() % (last - address + 1);
            out << comment << "\n";
        }
        }
    }
    return out.str();
}

// What follows the header's comment lines.
std::string without_header(const std::string& text)
{
    const size_t end = text.find("\r\n\r\n");
    return end == std::string::npos ? text : text.substr(end);
}

TEST(SymbolExportE2E, ReadingTheExportBackGivesTheSameOutput)
{
    // Every combination but the two that cannot be reproduced: "/s" with
    // "/lo" and "/s" with "/nc".
    const std::vector<std::vector<std::string>> switch_sets = {
        {},       {"/nc"},        {"/lo"},         {"/lo", "/nc"}, {"/m"},
        {"/s"},   {"/s", "/d1"},  {"/d", "/ntab"}, {"/w", "/nc"},  {"/m", "/nc", "/lv0"},
        {"--xref"}, {"--xref", "/nc", "/lo"},
    };
    std::mt19937 random(4711);
    for (size_t round = 0; round < 2 * switch_sets.size(); ++round) {
        const std::vector<std::string>& switches = switch_sets[round % switch_sets.size()];
        const size_t size = std::vector<size_t>{200, 1500, 6000}[random() % 3];
        const uint16_t origin = random() % 2 ? 0x7000 : static_cast<uint16_t>(0x10000 - size);
        TempFolder folder;
        folder.write("p.bin", random_image(random, size, origin));
        const std::string symbols = random_symbols(random, size, origin);
        folder.write("s.h", symbols);
        std::vector<std::string> args{"p.bin", "/adr", std::to_string(origin)};
        if (random() % 4 != 0) args.push_back(std::to_string(origin + random() % size));
        args.insert(args.end(), switches.begin(), switches.end());
        args.insert(args.end(), {"--export-symbols", "e.sym", "-q"});
        SCOPED_TRACE(testing::PrintToString(args) + "\n" + symbols);
        const std::string output = folder.file("p.out");
        std::vector<std::string> first = args;
        first.insert(first.end(), {"--symbols", "s.h", "-o", "p.out"});
        const ToolRun made = folder.run(first);
        ASSERT_EQ(made.exit_status, 0) << made.errors;
        const std::string expected = folder.read("p.out");
        const std::string exported = folder.read("e.sym");
        ASSERT_FALSE(exported.empty());

        // The same command reading the export (and writing it again, under
        // another name: the file it reads is a source of the run).
        std::vector<std::string> again = args;
        again[again.size() - 2] = "e2.sym";
        again.insert(again.end(), {"--symbols", "e.sym", "-o", "p.out"});
        const ToolRun repeated = folder.run(again);
        ASSERT_EQ(repeated.exit_status, 0) << repeated.errors;
        EXPECT_EQ(folder.read("p.out"), expected);
        EXPECT_EQ(without_header(folder.read("e2.sym")), without_header(exported));
    }
}

TEST(SymbolExportE2E, TheFileNamesTheRunAndHoldsEveryLabelAndArea)
{
    TempFolder folder;
    // CAL &H7008; JP &H7007; LDW $5,&H7010; RTN; then a word table.
    folder.write("p.bin", std::string("\x77\x08\x70\x37\x07\x70\xD1\x05\x10\x70\xF7\xF7\xF7\xF7"
                                      "\xF7\xF7\x00\x00\x00\x00", 20));
    folder.write("s.h", "TBL: SAW &H7010,&H7013 ;table\nOUT: EQU 5\n");
    const ToolRun run = folder.run({"p.bin", "/adr", "0x7000", "0x7000", "--symbols", "s.h",
                                    "--export-symbols", "p.sym", "--eol", "lf"});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    const std::string text = folder.read("p.sym");
    const size_t date = text.find("; date: ");
    ASSERT_NE(date, std::string::npos);
    const std::string date_line = text.substr(date, text.find('\n', date) - date);
    EXPECT_TRUE(std::regex_match(date_line, std::regex("; date: [0-9]{4}-[0-9]{2}-[0-9]{2}")))
        << date_line;
    EXPECT_EQ(text.substr(0, date) + text.substr(date + date_line.size() + 1),
              "; hd61dis symbol file: labels and data areas of a disassembly\n"
              "; source: p.bin\n"
              "; command: hd61dis p.bin /adr 0x7000 0x7000 --symbols s.h --export-symbols p.sym "
              "--eol lf\n"
              "\n"
              "TBL:\tEQU\t&H7010\t;table\n"
              "OUT:\tEQU\t&H0005\n"
              "; START names the execute address: drop this line when it changes\n"
              "START:\tEQU\t&H7000\n"
              "MDL7008:\tEQU\t&H7008\n"
              "LBL7007:\tEQU\t&H7007\n"
              "\n"
              "\tSAW\t&H7010,&H7013\n");
}

TEST(SymbolExportE2E, AFailedExportLeavesNoFileBehind)
{
    TempFolder folder;
    folder.write("p.bin", std::string("\x37\x04\x70\xF7\xF7", 5));
    folder.write("taken", "");
    const std::vector<std::string> files{"p.bin", "taken"};
    // A folder in the way.
    ToolRun run = folder.run({"p.bin", "/adr", "0x7000", "--export-symbols", "."});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.console.find("File Create Error.\n"), std::string::npos);
    EXPECT_EQ(folder.entries(), files);
    // The listing's own name.
    run = folder.run({"p.bin", "/adr", "0x7000", "--export-symbols", "p.lst"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, "hd61dis: p.lst: it is also written as p.lst\n");
    EXPECT_EQ(folder.entries(), files);
    // A label left out is a warning, which "--strict" makes a failure.
    folder.write("s.h", "LBL7004: EQU &H8000\n");
    run = folder.run({"p.bin", "/adr", "0x7000", "--symbols", "s.h", "--export-symbols", "p.sym",
                      "--strict"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.errors.find("hd61dis: warning: p.sym: label LBL7004 at &H7004 is left out: "
                              "its name is given to an earlier label\n"),
              std::string::npos);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"p.bin", "s.h", "taken"}));
    // Standard output is no place for it; a conversion has nothing to export.
    run = folder.run({"p.bin", "/adr", "0x7000", "--export-symbols", "-"});
    EXPECT_EQ(run.exit_status, 1);
    run = folder.run({"p.bin", "/adr", "0x7000", "/b", "-o", "q.bin", "--export-symbols", "p.sym"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_NE(run.errors.find("hd61dis: warning: --export-symbols: a conversion has no labels"),
              std::string::npos);
    EXPECT_FALSE(folder.exists("p.sym"));
}

}  // namespace

namespace {

// The header quotes the command line as the system's shell takes it back.
TEST(SymbolExportHeader, CommandLineQuotedForTheShell)
{
    struct Case {
        std::vector<std::string> words;
        std::string posix;
        std::string windows;
    };
    const Case cases[] = {
        {{"hd61dis", "p.bin", "/adr", "0x7000"}, "hd61dis p.bin /adr 0x7000", "hd61dis p.bin /adr 0x7000"},
        {{"hd61dis", "p.bin", "/adr", "&H7000"}, "hd61dis p.bin /adr '&H7000'", "hd61dis p.bin /adr \"&H7000\""},
        {{"hd61dis", "C:\\work\\p.bin"}, "hd61dis 'C:\\work\\p.bin'", "hd61dis C:\\work\\p.bin"},
        {{"hd61dis", "my prog.bin"}, "hd61dis 'my prog.bin'", "hd61dis \"my prog.bin\""},
        {{"hd61dis", "it's"}, "hd61dis 'it'\\''s'", "hd61dis \"it's\""},
        {{"hd61dis", "say \"A\""}, "hd61dis 'say \"A\"'", "hd61dis \"say \\\"A\\\"\""},
        // Backslashes before a quote, or before the closing one, are doubled.
        {{"hd61dis", "a b\\"}, "hd61dis 'a b\\'", "hd61dis \"a b\\\\\""},
        {{"hd61dis", "x\\\"y"}, "hd61dis 'x\\\"y'", "hd61dis \"x\\\\\\\"y\""},
        {{"hd61dis", ""}, "hd61dis ''", "hd61dis \"\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(command_line_text(c.words, PathStyle::Posix), c.posix);
        EXPECT_EQ(command_line_text(c.words, PathStyle::Windows), c.windows);
    }
    // The tool quotes as the shell of the system it runs on.
    TempFolder folder;
    folder.write("p.bin", std::string(4, '\xF7'));
    ASSERT_EQ(folder.run({"p.bin", "/adr", "&H7000", "--export-symbols", "p.sym", "-q"}).exit_status, 0);
    const std::string quoted = tool_runs_on_windows() ? "\"&H7000\"" : "'&H7000'";
    EXPECT_NE(folder.read("p.sym").find("; command: hd61dis p.bin /adr " + quoted + " --export-symbols p.sym -q\r\n"),
              std::string::npos)
        << folder.read("p.sym");
}

}  // namespace
