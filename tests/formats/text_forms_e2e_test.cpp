// The text image forms through the real binary: conversions written to
// files, read back, and compared byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/e2e_support.h"

namespace {

// 37 is odd, so any 256 bytes in a row hold every value once, line ends and 0x1A included; the
// seed shifts the pattern so that images differ.
std::string patterned_bytes(size_t count, unsigned seed)
{
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<char>((i * 37 + seed) & 0xFF);
    }
    return bytes;
}

std::string one_to_ten()
{
    return std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A", 10);
}

// The whole console of a run that loads source and ends with tail.
std::string console_of(const std::string& source, const std::string& tail)
{
    // The blank between the name and the line end is part of the tool's output.
    return "HD61700 DISASSEMBLER FOR DOS Rev 0.30\nInput : " + source + " \n" + tail;
}

// Compares the whole console, so an unexpected extra message fails too. The source must be
// args[0], since the expected "Input" line is built from it.
void expect_run(const TempFolder& folder, const std::vector<std::string>& args, int exit_status,
                const std::string& tail)
{
    const ToolRun run = folder.run(args);
    EXPECT_EQ(run.exit_status, exit_status) << args[0];
    EXPECT_EQ(run.console, console_of(args[0], tail));
}

// Reads the file and removes it, so that a later run may write the name again.
std::string take(const TempFolder& folder, const std::string& name)
{
    const std::string content = folder.read(name);
    EXPECT_TRUE(folder.exists(name)) << name;
    std::remove(folder.file(name).c_str());
    return content;
}

const char* const kPbfDone = "PBF format File Created.\n";
const char* const kPjDone = "PJ HEX format File Created.\n";
const char* const kBasicDone = "BASIC format File Created.\n";

// Each round trip writes the image in a form, reads that file back and
// writes it again in a second form; the second file must equal the one
// written straight from the raw image.
TEST(TextFormsEndToEnd, PbfWrittenAndReadBack)
{
    TempFolder folder;
    folder.write("game.dat", std::string("\x01\x02\x03", 3));
    expect_run(folder, {"game.dat", "/adr", "4096", "/p"}, 0, kPbfDone);
    // The end address is the last byte, 4096 + 3 - 1, and the sum is 1 + 2 + 3. Without an execute
    // address the header says ".BIN" and 0.
    EXPECT_EQ(folder.read("game.pbf"), crlf("GAME.BIN,4096,4098,0\n010203,6\n") + "\x1A");

    folder.write("big.dat", patterned_bytes(1000, 5));
    // 1000 bytes from &H7000 (28672) end at 29671, and &H7010 is 28688. This first file comes
    // straight from the raw image and is the standard for the one made through PBF below.
    expect_run(folder, {"big.dat", "/adr", "&H7000", "&H7010", "/pj"}, 0, kPjDone);
    const std::string straight = take(folder, "big.hex");
    expect_run(folder, {"big.dat", "/adr", "&H7000", "&H7010", "/p"}, 0, kPbfDone);
    const std::string pbf = folder.read("big.pbf");
    // An execute address turns the name in the header into ".EXE"; the 27 characters are 25 of
    // text plus CR LF.
    EXPECT_EQ(pbf.substr(0, 27), crlf("BIG.EXE,28672,29671,28688\n"));
    // No "/adr" here: start, end and execute address must all come from the PBF header for the two
    // files to match.
    expect_run(folder, {"big.pbf", "/pj"}, 0, kPjDone);
    EXPECT_EQ(folder.read("big.hex"), straight);
}

TEST(TextFormsEndToEnd, PjHexWrittenAndReadBack)
{
    TempFolder folder;
    folder.write("ten.dat", one_to_ten());
    expect_run(folder, {"ten.dat", "/adr", "&H1000", "/pj"}, 0, kPjDone);
    // Eight bytes to a line, each line with its own address and the sum of its data in hex: 1 to 8
    // add up to 36, 0x24, and 9 + 10 to 0x13.
    EXPECT_EQ(folder.read("ten.hex"), crlf("1000 0102030405060708:24\n1008 090A:13\n") + "\x1A");

    // 517 is 64 * 8 + 5, so the last line is a short one.
    folder.write("big.dat", patterned_bytes(517, 9));
    expect_run(folder, {"big.dat", "/adr", "&HA000", "/p"}, 0, kPbfDone);
    const std::string straight = take(folder, "big.pbf");
    expect_run(folder, {"big.dat", "/adr", "&HA000", "/pj"}, 0, kPjDone);
    const std::string hex = folder.read("big.hex");
    expect_run(folder, {"big.hex", "/p"}, 0, kPbfDone);
    EXPECT_EQ(folder.read("big.pbf"), straight);
    // Written again from a ".HEX" source, the copy goes to ".hx" and is identical.
    expect_run(folder, {"big.hex", "/pj"}, 0, kPjDone);
    EXPECT_EQ(folder.read("big.hx"), hex);
}

TEST(TextFormsEndToEnd, BasicDataWrittenAndReadBackWithoutHeader)
{
    TempFolder folder;
    folder.write("prog.bin", one_to_ten());
    expect_run(folder, {"prog.bin", "/adr", "&H1000", "/bas"}, 0, kBasicDone);
    EXPECT_EQ(folder.read("prog.bas"), crlf("999 DATA PROG.BIN,&H1000,&H1009,&H0\n"
                                            "1000 DATA 0102030405060708,24\n"
                                            "1001 DATA 090A,13\n") +
                                           "\x1A");

    folder.write("body.dat", patterned_bytes(333, 1));
    expect_run(folder, {"body.dat", "/adr", "&H3000", "/pj"}, 0, kPjDone);
    const std::string straight = take(folder, "body.hex");
    expect_run(folder, {"body.dat", "/adr", "&H3000", "/bas"}, 0, kBasicDone);
    const std::string bas = take(folder, "body.bas");
    folder.write("body.bas", bas.substr(bas.find('\n') + 1));
    expect_run(folder, {"body.bas", "/adr", "&H3000", "/pj"}, 0, kPjDone);
    EXPECT_EQ(folder.read("body.hex"), straight);
}

TEST(TextFormsEndToEnd, QuickLoaderFile)
{
    TempFolder folder;
    folder.write("seven.dat", std::string("\x01\x02\x03\x04\x05\x06\x07", 7));
    expect_run(folder, {"seven.dat", "/adr", "4096", "/q"}, 0, "Quick loader format File Created.\n");
    // A data line holds four groups of six bytes. Seven bytes fill one group and start the second;
    // zeros pad the rest, and only the end address, 4096 + 7 - 1 = 4102, tells data from padding.
    EXPECT_EQ(folder.read("seven.ql"),
              crlf("1000 DATA 4096,4102,0\n"
                   "1001 DATA 010203040506,070000000000,000000000000,000000000000\n") +
                  "\x1A");
}

TEST(TextFormsEndToEnd, TextDumpLoaded)
{
    TempFolder folder;
    folder.write("dump.txt", "01 02 03\r\n\r\n0A0b\t0c ; add\r\n012");
    expect_run(folder, {"dump.txt", "/adr", "&H2000", "&H2001", "/pj"}, 0, kPjDone);
    // The ';' does not hide "add", which is read as AD 0D, and the closing "012" gives 01 and 02.
    // The first sum is 0x27 for the six bytes before AD, plus 0xAD and 0x0D, 0xE1 in all; the
    // address is not added in.
    EXPECT_EQ(folder.read("dump.hex"), crlf("2000 0102030A0B0CAD0D:E1\n2008 0102:03\n") + "\x1A");
}

TEST(TextFormsEndToEnd, ReaderFailuresNameTheLineAndWriteNothing)
{
    TempFolder folder;
    folder.write("sum.hex", "1000 00:00\r\n1001 00:00\r\n1002 0102:04\r\n");
    // 01 + 02 is 3 where the line claims 4. The faulty line is shown with its blanks removed.
    expect_run(folder, {"sum.hex", "/p"}, 1, "10020102:04\nLine 3:Sum Error. 4 3 4\n");
    // A ".hex" that begins with ':' is Intel HEX, whose records are checked.
    folder.write("intel.hex", ":03100000010203E8\r\n:00000001FF\r\n");
    // The record bytes 03, 10, 00, 00, 01, 02, 03 add up to 0x19, so the check byte would have to
    // be 0x100 - 0x19 = E7; E8 is off by one.
    expect_run(folder, {"intel.hex", "/p"}, 1, ":03100000010203E8\nLine 1:Sum Error.\n");
    folder.write("sum.pbf", "N,0,9,0\r\n0102,4\r\n");
    // The sum of a line is checked as it is read, so this error comes before the shortfall against
    // the header's end address 9.
    expect_run(folder, {"sum.pbf", "/pj"}, 1, "0102,4\nSum Error. 4 3\n");
    folder.write("pair.bas", "10 DATA 01G2,03\r\n");
    expect_run(folder, {"pair.bas", "/adr", "0", "/pj"}, 1, "10DATA01G2,03Illigal data\n");
    folder.write("top.txt", "01 02\r\n03\r\n");
    // &HFFFE leaves room for two bytes, which the first line uses up.
    expect_run(folder, {"top.txt", "/adr", "&HFFFE", "/pj"}, 1, "03\nBuffer over flow.\n");
    folder.write("empty.txt", "\r\n");
    // A source with only blank lines is refused rather than turned into an empty image.
    expect_run(folder, {"empty.txt", "/adr", "0", "/pj"}, 1, "File no data.\n");
    // Just the sources are left: no refused run may leave an output file, not even a partial one.
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"empty.txt", "intel.hex", "pair.bas",
                                                          "sum.hex", "sum.pbf", "top.txt"}));
}

// A comma or a control byte in the source name would break the header the
// name goes into; it is written as '_', so the tool reads its own file back.
void expect_program_names_read_back(const std::vector<std::pair<std::string, std::string>>& names)
{
    // The length is given so that the image is exactly three bytes, the same ones the read-back
    // below must return.
    const std::string image("\x01\x02\x03", 3);
    for (const auto& [stem, name] : names) {
        SCOPED_TRACE(stem);
        TempFolder folder;
        folder.write(stem + ".dat", image);
        // The second address is what makes the header name end in ".EXE"; the "/bas" run further
        // down gives none and gets ".BIN" and &H0.
        expect_run(folder, {stem + ".dat", "/adr", "4096", "4097", "/p"}, 0, kPbfDone);
        EXPECT_EQ(folder.read(stem + ".pbf"), crlf(name + ".EXE,4096,4098,4097\n010203,6\n") + "\x1A");
        // The header is split at its commas, so a comma left in the name would shift the address
        // fields and this run would fail.
        expect_run(folder, {stem + ".pbf", "/b"}, 0, "Bin File Created.\n");
        EXPECT_EQ(folder.read(stem + ".bin"), image);

        expect_run(folder, {stem + ".dat", "/adr", "4096", "/bas"}, 0, kBasicDone);
        EXPECT_EQ(folder.read(stem + ".bas"),
                  crlf("999 DATA " + name + ".BIN,&H1000,&H1002,&H0\n1000 DATA 010203,06\n") + "\x1A");
    }
}

TEST(TextFormsEndToEnd, ProgramNamesWithCommasAreReadBack)
{
    expect_program_names_read_back({{"my,prog", "MY_PROG"}});
}

TEST(TextFormsEndToEnd, ProgramNamesWithControlBytesAreReadBack)
{
    SKIP_ON_WINDOWS_TOOL("file names with control bytes");
    // DEL (0x7F) counts as a control byte as well, even at the end of the name.
    expect_program_names_read_back({{"line\nfeed", "LINE_FEED"}, {"cr\rtab\tdel\x7F", "CR_TAB_DEL_"}});
}

TEST(TextFormsEndToEnd, IntelHexAcceptedByObjcopy)
{
    // The shell returns nonzero when the program is absent, and the test is then skipped instead
    // of failing.
    if (std::system("objcopy --version >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "objcopy is not installed";
    }
    struct Case {
        size_t size;
        const char* start;
    };
    // The sizes go from a single byte to the full 64 KB; 4096 bytes at &HF000 end exactly at
    // &HFFFF.
    const Case cases[] = {{1, "0"},         {16, "&H1000"},   {17, "&H1000"},
                          {300, "&HF000"}, {4096, "&HF000"}, {65536, "0"}};
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string image = patterned_bytes(c.size, static_cast<unsigned>(c.size));
        folder.write("img.dat", image);
        expect_run(folder, {"img.dat", "/adr", c.start, "/hex"}, 0,
                   "INTEL HEX format File Created.\n");
        // objcopy starts its binary output at the lowest loaded address, so images at &H1000 or
        // &HF000 come back without leading fill and compare directly.
        const std::string command =
            "cd '" + folder.path() + "' && objcopy -I ihex -O binary img.hex back.bin 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << c.size;
        EXPECT_EQ(folder.read("back.bin"), image) << c.size;
    }
}

TEST(TextFormsEndToEnd, IntelHexExactRecords)
{
    TempFolder folder;
    folder.write("three.dat", std::string("\x01\x02\x03", 3));
    expect_run(folder, {"three.dat", "/adr", "&H1000", "/hex"}, 0, "INTEL HEX format File Created.\n");
    // The check byte makes the record sum to 0 modulo 256: 03 + 10 + 01 + 02 + 03 is 0x19, hence
    // E7. The 0x1A end mark follows the end record.
    EXPECT_EQ(folder.read("three.hex"), crlf(":03100000010203E7\n:00000001FF\n") + "\x1A");
    // From a ".HEX" source the output is named ".hx".
    folder.write("src.HEX", "1000 0102:03\r\n");
    expect_run(folder, {"src.HEX", "/hex"}, 0, "INTEL HEX format File Created.\n");
    // Here 02 + 10 + 01 + 02 is 0x15, which gives EB.
    EXPECT_EQ(folder.read("src.hx"), crlf(":021000000102EB\n:00000001FF\n") + "\x1A");
}

}  // namespace

namespace {

struct BackToRaw {
    const char* form_switch;
    const char* written;         // the file the form is written to
    const char* read_as;         // the name it is read back under
    // Empty for forms whose text carries its own addresses.
    std::vector<std::string> read_addresses;
    // Set for the BASIC form, whose header line is taken off and whose start address is then given
    // by read_addresses.
    bool drop_header_line;
};

}  // namespace

// Raw bytes written in a form and read back with "/b" give the same bytes.
TEST(TextFormsEndToEnd, EveryTextFormGivesBackTheRawImage)
{
    const BackToRaw cases[] = {
        {"/p", "img.pbf", "img.pbf", {}, false},
        {"/pj", "img.hex", "img.hex", {}, false},
        {"/bas", "img.bas", "img.bas", {"/adr", "&H2000"}, true},
    };
    // 1234 is 154 * 8 + 2, so lines of eight bytes end with a short one.
    const std::string original = patterned_bytes(1234, 3);
    for (const BackToRaw& c : cases) {
        TempFolder folder;
        folder.write("img.dat", original);
        ASSERT_EQ(folder.run({"img.dat", "/adr", "&H2000", c.form_switch}).exit_status, 0);
        std::string text = take(folder, c.written);
        if (c.drop_header_line) text = text.substr(text.find('\n') + 1);
        folder.write(c.read_as, text);
        std::vector<std::string> args = {c.read_as};
        args.insert(args.end(), c.read_addresses.begin(), c.read_addresses.end());
        args.push_back("/b");
        const ToolRun run = folder.run(args);
        EXPECT_EQ(run.exit_status, 0) << c.form_switch << "\n" << run.console;
        // The source was img.dat, so img.bin can only come from the "/b" run.
        EXPECT_EQ(folder.read("img.bin"), original) << c.form_switch;
    }
}

// The symbol file is read with the same line readers before the source; the
// line numbers of source errors still count from the source's first line.
TEST(TextFormsEndToEnd, SourceLineNumbersIgnoreTheSymbolFile)
{
    TempFolder folder;
    std::string symbols;
    for (int i = 0; i < 40; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "L%02d: EQU &H%04X\r\n", i, 0x7000 + i);
        symbols += line;
    }
    folder.write("symbol.h", symbols);
    folder.write("src.HEX", "1000 00:00\r\n1001 00:00\r\n1002 0102:04\r\n");
    // The symbol file is picked up by its name alone; no argument mentions it.
    const ToolRun run = folder.run({"src.HEX"});
    EXPECT_EQ(run.exit_status, 1);
    // Spelled out because console_of has no place for the "Read Symbol file." line between the
    // banner and the input line.
    EXPECT_EQ(run.console,
              "HD61700 DISASSEMBLER FOR DOS Rev 0.30\nRead Symbol file.\nInput : src.HEX \n"
              "10020102:04\nLine 3:Sum Error. 4 3 4\n");
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"src.HEX", "symbol.h"}));
}
