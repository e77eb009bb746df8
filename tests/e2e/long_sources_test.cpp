// Long text sources through the real binary: line numbers far past 65535,
// text dump lines of any length, and sources too large to hold an image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e_support.h"

namespace {


std::string repeat(const std::string& piece, size_t count)
{
    std::string text;
    text.reserve(piece.size() * count);
    for (size_t i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

struct LongRun {
    const char* what;
    std::string source;
    std::string content;
    std::vector<std::string> switches;
    std::string console;  // after the banner and the "Input" line
    std::string errors;   // the line on standard error that names file and line
};

void expect_refused(const LongRun& row)
{
    SCOPED_TRACE(row.what);
    TempFolder folder;
    folder.write(row.source, row.content);
    std::vector<std::string> args{row.source};
    args.insert(args.end(), row.switches.begin(), row.switches.end());
    const ToolRun run = folder.run(args);
    EXPECT_EQ(run.console, kBanner + "Input : " + row.source + " \n" + row.console);
    EXPECT_EQ(run.errors, row.errors);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{row.source});
}

// The "Line %d:" messages count every physical line, with LF, CR LF and CR
// ends alike, and do not wrap at 65536.
TEST(LongSources, LineNumbersPast65535)
{
    const size_t lines = 70000;
    const LongRun rows[] = {
        {"bas sum error", "p.bas", repeat("10 REM\r\n", lines) + "20 DATA 01,02\r\n", {"/adr", "0", "/pj"},
         "20DATA01,02\nLine 70001:Sum Error. 2 1 2\n", "hd61dis: p.bas:70001: Sum Error. 2 1 2\n"
         "hd61dis: p.bas:70001: the line gives the checksum &H02; its bytes make &H01, the low "
         "byte of their sum &H0001, which the checksum must equal\n"},
        {"bas after 65536 empty lines", "p.bas", repeat("\n", 65536) + "20 DATA 01,02\n", {"/adr", "0", "/pj"},
         "20DATA01,02\nLine 65537:Sum Error. 2 1 2\n", "hd61dis: p.bas:65537: Sum Error. 2 1 2\n"
         "hd61dis: p.bas:65537: the line gives the checksum &H02; its bytes make &H01, the low "
         "byte of their sum &H0001, which the checksum must equal\n"},
        {"hex sum error", "p.HEX", repeat("100000\r", lines) + "1000 01:02\r", {"/pj"},
         "100001:02\nLine 70001:Sum Error. 2 1 2\n", "hd61dis: p.HEX:70001: Sum Error. 2 1 2\n"},
        {"hex address gap", "p.HEX", repeat("100000\r\n", 131072) + "1001 01:01\r\n", {"/pj"},
         "100101:01\nLine 131073:Illigal Address 1000 1001\n",
         "hd61dis: p.HEX:131073: Illigal Address 1000 1001\n"},
    };
    for (const LongRun& row : rows) {
        expect_refused(row);
    }
}

std::string hex_pairs(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

std::string patterned_bytes(size_t count)
{
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<char>((i * 151 + i / 7) & 0xFF);
    }
    return bytes;
}

// A hex dump without line ends ("xxd -p prog.bin | tr -d '\n'") is one line
// of any length; all of it is read, whatever the piece boundaries split.
TEST(LongSources, TextDumpOfOneLongLineIsReadWhole)
{
    const std::string image = patterned_bytes(4096);
    const std::string pairs = hex_pairs(image);
    std::string spaced;  // a blank after every 3 digits: pairs straddle the pieces
    for (size_t i = 0; i < pairs.size(); ++i) {
        spaced += pairs[i];
        if (i % 3 == 2) {
            spaced += ' ';
        }
    }
    const struct {
        const char* what;
        std::string text;
    } rows[] = {
        {"no line end", pairs},
        {"one CR LF at the end", pairs + "\r\n"},
        {"blanks between odd runs of digits", spaced + "\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder folder;
        folder.write("prog.txt", row.text);
        const ToolRun run = folder.run({"prog.txt", "/adr", "0x1000", "/b"});
        EXPECT_EQ(run.console, kBanner + "Input : prog.txt \nBin File Created.\n");
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(folder.read("prog.bin"), image);
    }
}

// A fault far into a long line is found and shown with its piece of the line.
TEST(LongSources, FaultFarIntoALongTextDumpLine)
{
    const std::string pairs = hex_pairs(patterned_bytes(1000));
    const std::string faulty = pairs.substr(0, 700) + "zz" + pairs.substr(702);
    const LongRun row = {"bad pair in the third piece", "prog.txt", faulty + "\r\n", {"/adr", "0x1000", "/b"},
                         faulty.substr(512, 256) + "Illigal data\n", "hd61dis: prog.txt:1: Illigal data\n"};
    expect_refused(row);
    const LongRun full = {"more than the room above the start", "prog.txt", pairs + "\r\n",
                          {"/adr", "0xFF00", "/b"}, pairs.substr(512, 256) + "\nBuffer over flow.\n",
                          "hd61dis: prog.txt:1: Buffer over flow.\n"};
    expect_refused(full);
}

constexpr size_t kReadLimit = size_t{64} << 20;

// No text past 64 MiB is needed for a 64 KB image: such a source is refused
// at that point, however it goes on (blanks here, which a text dump line
// may hold without end), and an older output file stays as it was.
TEST(LongSources, TextSourcePast64MiBIsRefused)
{
    TempFolder folder;
    std::string text = "0102 ";
    text.resize(kReadLimit + 1, ' ');
    folder.write("big.txt", text);
    folder.write("big.bin", "older output");
    const ToolRun run = folder.run({"big.txt", "/adr", "0", "/b"});
    EXPECT_EQ(run.console, kBanner + "Input : big.txt \nSource file too large.\n");
    EXPECT_EQ(run.errors, "hd61dis: big.txt: Source file too large.\n");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(folder.read("big.bin"), "older output");
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"big.bin", "big.txt"}));
}

// symbol.h is read up to 64 MiB; the run goes on with the symbols before.
TEST(LongSources, SymbolFilePast64MiBIsReadUpToThere)
{
    const std::string comment_line = ";" + std::string(254, ' ') + "\n";  // 256 bytes
    std::string symbols = "A: EQU &H1003\n";
    symbols.reserve(kReadLimit + 256);
    size_t lines = 1;
    while (symbols.size() + comment_line.size() <= kReadLimit) {
        symbols += comment_line;
        ++lines;
    }
    // The next line is cut by the limit: its line feed comes just past it.
    symbols.resize(kReadLimit, ' ');
    const size_t cut_line = lines + 1;
    symbols += "\nB: EQU &H1006\n";

    TempFolder reference;
    reference.write("t.bin", std::string("\x30\x08\x10\x77\x00\x10\xF7", 7));
    reference.write("symbol.h", "A: EQU &H1003\n");
    ASSERT_EQ(reference.run({"t.bin", "/adr", "&H1000"}).exit_status, 0);

    TempFolder folder;
    folder.write("t.bin", reference.read("t.bin"));
    folder.write("symbol.h", symbols);
    const ToolRun run = folder.run({"t.bin", "/adr", "&H1000"});
    EXPECT_EQ(run.console, kBanner + "Read Symbol file.\nInput : t.bin \n PASS 1 END \n PASS 2 END\n"
                                     "DISASSEMBLY COMPLETE\n");
    EXPECT_EQ(run.errors, "hd61dis: warning: symbol.h:" + std::to_string(cut_line) +
                              ": reading stopped after 67108864 bytes, the most that is read; "
                              "this line and later ones are not read\n");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(folder.read("t.lst"), reference.read("t.lst"));
}

}  // namespace
