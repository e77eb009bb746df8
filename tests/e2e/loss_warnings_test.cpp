// Losses the forms make on purpose, through the real binary: the console
// and the exit status stay as they were, and one warning line on standard
// error says what was left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e_support.h"

namespace {


std::string warning(const std::string& text)
{
    return "hd61dis: warning: " + text + "\n";
}

std::string patterned_bytes(size_t count)
{
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<char>((i * 29 + i / 256) & 0xFF);
    }
    return bytes;
}

struct ConversionLoss {
    const char* what;
    size_t source_size;
    std::vector<std::string> switches;
    std::string console;  // after the "Input" line
    std::string output;   // the output file's name
    size_t kept;          // the output equals the one made from this many leading bytes
    std::string errors;
};

// The output made from the whole source equals the one made from the bytes
// it keeps, and the warning says how many it leaves out.
TEST(LossWarnings, ConversionsThatKeepPartOfTheSource)
{
    const char* const kBin = "Bin File Created.\n";
    const char* const kTall = "Pixel Size = 192 x 64\nBmp File Created.\n";
    const ConversionLoss rows[] = {
        {"raw binary that fits", 4096, {"/adr", "&HF000", "/b"}, kBin, "p.bin", 4096, ""},
        {"raw binary above &HFFFF", 8192, {"/adr", "&HF000", "/b"}, kBin, "p.bin", 4096,
         warning("p.dat: only the first 4096 of its 8192 bytes are read; the other 4096 would lie above &HFFFF")},
        {"raw binary of 64 KB and one byte", 65537, {"/adr", "0", "/b"}, kBin, "p.bin", 65536,
         warning("p.dat: only the first 65536 of its 65537 bytes are read; the other 1 would lie above &HFFFF")},
        {"picture of the whole image", 1536, {"/adr", "&H1000", "/bmp"}, kTall, "p.bmp", 1536, ""},
        {"picture of part of the image", 2000, {"/adr", "&H1000", "/bmp"}, kTall, "p.bmp", 1536,
         warning("p.bmp: the picture holds the 1536 bytes from &H1000; the 464 bytes from &H1600 to &H17CF "
                 "are not in it")},
        {"picture one byte short", 1537, {"/adr", "&H1000", "/mono"},
         "Pixel Size = 192 x 64\nBmp(mono) File Created.\n", "p.bmp", 1536,
         warning("p.bmp: the picture holds the 1536 bytes from &H1000; the byte at &H1600 is not in it")},
    };
    for (const ConversionLoss& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string bytes = patterned_bytes(row.source_size);
        std::vector<std::string> args{"p.dat"};
        args.insert(args.end(), row.switches.begin(), row.switches.end());

        TempFolder reference;
        reference.write("p.dat", bytes.substr(0, row.kept));
        const ToolRun expected = reference.run(args);
        ASSERT_EQ(expected.errors, "");

        TempFolder folder;
        folder.write("p.dat", bytes);
        const ToolRun run = folder.run(args);
        EXPECT_EQ(run.console, kBanner + "Input : p.dat \n" + row.console);
        EXPECT_EQ(run.console, expected.console);
        EXPECT_EQ(run.errors, row.errors);
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(folder.read(row.output), reference.read(row.output));
    }
}

// A picture from a later start address holds the bytes from there.
TEST(LossWarnings, PictureFromALaterAddress)
{
    TempFolder folder;
    folder.write("p.dat", patterned_bytes(2000));
    const ToolRun later = folder.run({"p.dat", "/adr", "&H1000", "/bmp", "&H1100"});
    EXPECT_EQ(later.exit_status, 0);
    EXPECT_EQ(later.errors, warning("p.bmp: the picture holds the 1536 bytes from &H1100; the 208 bytes from "
                                    "&H1700 to &H17CF are not in it"));
    const ToolRun latest = folder.run({"p.dat", "/adr", "&H1000", "/bmp", "&H1200"});
    EXPECT_EQ(latest.exit_status, 0);
    EXPECT_EQ(latest.errors, "");
}

struct SymbolLoss {
    const char* what;
    std::string symbols;
    std::string report;  // console lines between "Read Symbol file." and "Input"
    std::string errors;
};

TEST(LossWarnings, SymbolFileLinesThatAreNotRead)
{
    const std::string image("\x30\x08\x10\x77\x00\x10\xF7\xF8\xF9", 9);
    const SymbolLoss rows[] = {
        {"whole file", "A: EQU &H1003\nB: EQU &H1006\n", "", ""},
        {"last line without line feed", "A: EQU &H1003\r\nB: EQU &H1006", "",
         warning("symbol.h:2: the last line is not read: it does not end with a line feed")},
        {"error in the middle", "A: EQU &H1003\nA: EQU &H1006\nB: EQU &H1006\n",
         "ERROR CODE:016 LABEL Already Defined\n A: EQU &H1006\nSymbol read error.\n",
         "hd61dis: symbol.h:2: ERROR CODE:016 LABEL Already Defined\n" +
             warning("symbol.h:2: reading stopped at this error; later lines are not read")},
    };
    for (const SymbolLoss& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder folder;
        folder.write("t.bin", image);
        folder.write("symbol.h", row.symbols);
        const ToolRun run = folder.run({"t.bin", "/adr", "&H1000"});
        EXPECT_EQ(run.console, kBanner + "Read Symbol file.\n" + row.report +
                                   "Input : t.bin \n PASS 1 END \n PASS 2 END\nDISASSEMBLY COMPLETE\n");
        EXPECT_EQ(run.errors, row.errors);
        EXPECT_EQ(run.exit_status, 0);
    }
}

}  // namespace
