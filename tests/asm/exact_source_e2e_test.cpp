// "--exact" end to end: for every image the "/nc" source re-assembles to
// the identical bytes, and "--verify" agrees.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/e2e_support.h"

namespace {

std::string hex4(unsigned value)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "&H";
    for (int shift = 12; shift >= 0; shift -= 4) {
        text += digits[(value >> shift) & 15];
    }
    return text;
}

// Disassembles p.bin with "/nc --exact --verify" and the switches, then
// assembles the source: both must give the image back.
void expect_round_trip(const TempFolder& folder, const std::vector<std::string>& disassembly,
                       size_t size, const std::string& what)
{
    std::vector<std::string> args = {"p.bin"};
    args.insert(args.end(), disassembly.begin(), disassembly.end());
    args.insert(args.end(), {"/nc", "--exact", "--verify", "-q"});
    const ToolRun verified = folder.run(args);
    EXPECT_EQ(verified.exit_status, 0) << what << "\n" << verified.errors;
    // A symbol file may have been refused part way: its report comes first.
    const std::string verdict =
        "Verified: " + std::to_string(size) + " bytes re-assemble identically.\n";
    EXPECT_TRUE(verified.console.size() >= verdict.size() &&
                verified.console.compare(verified.console.size() - verdict.size(),
                                         verdict.size(), verdict) == 0)
        << what << "\n" << verified.console;
    const ToolRun assembled = folder.run({"p.s", "--from", "asm", "/b", "-o", "again.bin", "-q"});
    EXPECT_EQ(assembled.exit_status, 0) << what << "\n" << assembled.errors;
    EXPECT_TRUE(folder.read("again.bin") == folder.read("p.bin")) << what;
}

// Every first byte with every second byte and a spread of the third and
// fourth, laid one after the other: sixteen first bytes to an image of
// 64 KB, in both register notations and both layouts.
class ExactSpace : public ::testing::TestWithParam<unsigned> {};

TEST_P(ExactSpace, EveryInstructionReassemblesIdentically)
{
    const uint8_t spread[][2] = {{0x00, 0x00}, {0x1F, 0xE0}, {0xE5, 0x3C}, {0xFF, 0xFF}};
    for (unsigned group = GetParam(); group < GetParam() + 4; ++group) {
        std::string image;
        for (unsigned b0 = group * 16; b0 < group * 16 + 16; ++b0) {
            for (unsigned b1 = 0; b1 < 256; ++b1) {
                for (const auto& rest : spread) {
                    image += static_cast<char>(b0);
                    image += static_cast<char>(b1);
                    image += static_cast<char>(rest[0]);
                    image += static_cast<char>(rest[1]);
                }
            }
        }
        TempFolder folder;
        folder.write("p.bin", image);
        std::vector<std::string> args = {"/adr", "0"};
        if (group % 2 == 1) {
            args.push_back("/lv0");
        }
        if (group % 4 >= 2) {
            args.push_back("/ntab");
        }
        expect_round_trip(folder, args, image.size(), "first bytes from " + std::to_string(group * 16));
    }
}

INSTANTIATE_TEST_SUITE_P(FirstBytes, ExactSpace, ::testing::Values(0u, 4u, 8u, 12u));

// A symbol file of names (some equal to names the run makes up) and data
// areas of every kind.
std::string random_symbols(std::mt19937& random, unsigned start, size_t size)
{
    std::string text;
    const unsigned count = random() % 12;
    for (unsigned i = 0; i < count; ++i) {
        const unsigned first = start + random() % size;
        const unsigned last = first + random() % 300;
        const char* kinds[] = {"SA", "SAB", "SAS", "SAW"};
        switch (random() % 3) {
        case 0:
            // A generated name given to another address.
            text += "LBL" + hex4(start + random() % size).substr(2) + ": EQU " + hex4(random() % 65536) + "\n";
            break;
        case 1:
            text += "N" + std::to_string(i) + ": " + kinds[random() % 4] + " " + hex4(first) + "," +
                    hex4(last > 0xFFFF ? 0xFFFF : last) + "," + std::to_string(random() % 20) +
                    " ;area " + std::to_string(i) + "\n";
            break;
        default:
            text += std::string(kinds[random() % 4]) + " " + hex4(first) + "\n";
        }
    }
    return text;
}

// Random images from 1 byte to 64 KB, random switch sets and random
// symbol files with data areas.
TEST(ExactSource, RandomImagesSwitchesAndSymbolFilesReassembleIdentically)
{
    std::mt19937 random(61700);
    const size_t sizes[] = {1, 2, 3, 5, 17, 256, 1000, 4096, 20000, 65536};
    const char* switches[] = {"/s", "/lo", "/d", "/d1", "/m", "/ntab", "/lv0", "/img"};
    for (int round = 0; round < 30; ++round) {
        const size_t size = sizes[round % 10];
        const unsigned start = static_cast<unsigned>(random() % (65536 - size + 1));
        std::string image(size, '\0');
        for (char& byte : image) {
            byte = static_cast<char>(random() % 4 == 0 ? random() % 8 : random());
        }
        TempFolder folder;
        folder.write("p.bin", image);
        folder.write("symbol.h", random_symbols(random, start, size));
        std::vector<std::string> args = {"/adr", hex4(start)};
        if (random() % 2 == 0) {
            args.push_back(hex4(start + static_cast<unsigned>(random() % size)));
        }
        std::string what = "round " + std::to_string(round) + ":";
        for (const char* name : switches) {
            if (random() % 3 == 0) {
                args.push_back(name);
            }
        }
        for (const std::string& arg : args) {
            what += " " + arg;
        }
        expect_round_trip(folder, args, size, what + "\n" + folder.read("symbol.h"));
    }
}

// The losses that "--exact" repairs, one by one; the default source,
// which stays as it is, does not assemble.
TEST(ExactSource, RepairsWhatTheDefaultSourceLoses)
{
    TempFolder folder;
    // NOP; STL $16 with unused bits set; LD $5,$31 in three bytes; a JR
    // back to 0x7001, which makes up the name LBL7001 that symbol.h gives
    // to 0x7100, called last; START inside the LD.
    folder.write("p.bin", std::string("\xF8\x12\x70\x02\x65\x1F\xB7\x86\x77\x00\x71", 11));
    folder.write("symbol.h", "LBL7001: EQU &H7100\n");
    const ToolRun plain = folder.run({"p.bin", "/adr", "&H7000", "&H7004", "/nc", "/ntab", "--verify", "-q"});
    EXPECT_EQ(plain.exit_status, 1);
    EXPECT_EQ(plain.errors, "hd61dis: p.s:12: LABEL Already Defined: LBL7001\n"
                            "hd61dis: p.s: --exact writes a source that assembles to the image's own bytes\n");
    expect_round_trip(folder, {"/adr", "&H7000", "&H7004", "/ntab"}, 11, "the losses");
    EXPECT_EQ(folder.read("p.s"),
              crlf("\n"
                   ";HD61700 DISASSEMBLER FOR DOS Rev 0.30 - DISASSEMBLY LIST OF [p.bin]\n"
                   "\n"
                   "LBL7001:\tEQU\t&H7100\t;\n"
                   "START:\tEQU\t&H7004\t;\n"
                   "\n"
                   "ORG\t&H7000\n"
                   "\n"
                   "START\tSTART\n"
                   "\n"
                   "          NOP     \n"
                   "LBL7001_: \n"
                   "          DB      &H12,&H70             ; STL $16\n"
                   "          DB      &H02,&H65,&H1F        ; LD $5,$31\n"
                   "          JR      LBL7001_\n"
                   "          CAL     LBL7001\n"));
}

// A picture whose last band holds fewer bytes does not read back: the
// exact source writes it as bit patterns, the default one keeps it.
TEST(ExactSource, KeepsOnlyPicturesThatReadBack)
{
    TempFolder folder;
    folder.write("p.bin", std::string(20, '\x5A'));
    folder.write("symbol.h", "LOGO: SAB &H7000,&H7013,16\n");
    ASSERT_EQ(folder.run({"p.bin", "/adr", "&H7000", "/nc", "/img", "-q"}).exit_status, 0);
    EXPECT_NE(folder.read("p.s").find("#INCBIN(LOGO.bmp)"), std::string::npos);
    expect_round_trip(folder, {"/adr", "&H7000", "/img"}, 20, "a short last band");
    EXPECT_EQ(folder.read("p.s").find("#INCBIN"), std::string::npos);
}

}  // namespace
