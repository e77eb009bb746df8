// End to end: images that end inside an instruction. The instruction is
// shown by the bytes the image holds, as DB data, in the listing and in the
// source; nothing decoded from the missing bytes shows or makes a label.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/e2e_support.h"

namespace {


std::string listing_of(const std::string& source, const std::string& body, const std::string& map,
                       const std::string& addresses)
{
    std::string text = kBannerText + " - DISASSEMBLY LIST OF [" + source + "]\n" + body +
                       "\nDISASSEMBLY COMPLETE\n";
    if (!map.empty()) {
        text += "\n" + kBannerText + " - MAP LIST OF [" + source + "]\n" +
                " LABEL           : ADDRESS(hex)    LABEL           : ADDRESS(hex)\n" +
                std::string(66, '-') + "\n" + map;
    }
    return crlf(text + "\n" + addresses);
}

std::string addresses_of(const std::string& start, const std::string& end, const std::string& execute)
{
    return " START ADDRESS   = " + start + "h\n END ADDRESS     = " + end +
           "h\n EXECUTE ADDRESS = " + execute + "h\n";
}

// A source file without EQU lines or START line around body.
std::string source_of(const std::string& source, const std::string& origin, const std::string& body)
{
    return crlf("\n;" + kBannerText + " - DISASSEMBLY LIST OF [" + source + "]\n\n\nORG\t&H" + origin +
                "\n\n" + body);
}

// The bytes that the body of a source file assembles to, for bodies of
// NOP, DB and label lines; any other line fails the test.
std::vector<uint8_t> assemble(const std::string& source)
{
    std::vector<uint8_t> bytes;
    const size_t org = source.find("ORG\t");
    std::istringstream lines(source.substr(source.find("\r\n\r\n", org) + 4));
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line == "\tNOP\t") {
            bytes.push_back(0xF8);
        } else if (line.rfind("\tDB\t", 0) == 0) {
            std::istringstream operands(line.substr(4));
            std::string operand;
            while (std::getline(operands, operand, ',')) {
                EXPECT_EQ(operand.rfind("&H", 0), 0u) << line;
                bytes.push_back(static_cast<uint8_t>(std::stoul(operand.substr(2), nullptr, 16)));
            }
        } else if (line.empty() || line.back() != ':') {
            ADD_FAILURE() << "not a NOP, DB or label line: " << line;
        }
    }
    return bytes;
}

// A NOP, then the first bytes of an instruction of two, three or four bytes.
TEST(CutInstruction, ShowsOnlyTheBytesOfTheImageInListingAndSource)
{
    struct Case {
        std::vector<uint8_t> tail;
        const char* listed;  // the line of the tail in the listing
        const char* source;  // and in the source
    };
    const Case cases[] = {
        {{0xB0}, "1001: B0\t\"\xB0\"\t\tDB\t&HB0\n", "\tDB\t&HB0\n"},  // JR, 1 of 2
        {{0x42}, "1001: 42\t\"B\"\t\tDB\t&H42\n", "\tDB\t&H42\n"},   // LD $r,n, 1 of 3
        {{0x42, 0x3C}, "1001: 423C\t\"B<\"\t\tDB\t&H42,&H3C\n", "\tDB\t&H42,&H3C\n"},
        // The ",JR" suffix asked for by the second byte makes three.
        {{0x02, 0x85}, "1001: 0285\t\"  \"\t\tDB\t&H02,&H85\n", "\tDB\t&H02,&H85\n"},
        {{0xD1}, "1001: D1\t\"\xD1\"\t\tDB\t&HD1\n", "\tDB\t&HD1\n"},  // LDW, 1 of 4
        {{0xD1, 0x05}, "1001: D105\t\"\xD1 \"\t\tDB\t&HD1,&H05\n", "\tDB\t&HD1,&H05\n"},
        {{0xD1, 0x05, 0x0F}, "1001: D1050F\t\"\xD1  \"\t\tDB\t&HD1,&H05,&H0F\n",
         "\tDB\t&HD1,&H05,&H0F\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed);
        std::vector<uint8_t> image = {0xF8};
        image.insert(image.end(), c.tail.begin(), c.tail.end());
        const std::string end = "100" + std::to_string(c.tail.size());
        TempFolder folder;
        folder.write("C.BIN", image);

        EXPECT_EQ(folder.run({"C.BIN", "/adr", "&H1000"}).exit_status, 0);
        EXPECT_EQ(folder.read("C.lst"),
                  listing_of("C.BIN", std::string("1000: F8\t\" \"\t\tNOP\t\n") + c.listed, "",
                             addresses_of("1000", end, "0000")));

        EXPECT_EQ(folder.run({"C.BIN", "/adr", "&H1000", "/nc"}).exit_status, 0);
        const std::string source = folder.read("C.s");
        EXPECT_EQ(source, source_of("C.BIN", "1000", std::string("\tNOP\t\n") + c.source));
        EXPECT_EQ(assemble(source), image);
    }
}

// Each cut instruction names an address in the image through the bytes it
// lacks (the missing high byte reads as 0xFF): no label is made for it.
TEST(CutInstruction, MakesNoLabel)
{
    struct Case {
        std::vector<uint8_t> tail;
        const char* listed;
    };
    const Case cases[] = {
        {{0x30, 0x01}, "FF02: 3001\t\"0 \"\t\tDB\t&H30,&H01\n"},                   // JP Z,&HFF01
        {{0x70, 0x01}, "FF02: 7001\t\"p \"\t\tDB\t&H70,&H01\n"},                   // CAL Z,&HFF01
        {{0xD1, 0x05, 0x01}, "FF02: D10501\t\"\xD1  \"\t\tDB\t&HD1,&H05,&H01\n"},  // LDW $5,&HFF01
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed);
        std::vector<uint8_t> image = {0xF8, 0xF8};
        image.insert(image.end(), c.tail.begin(), c.tail.end());
        const std::string end = "FF0" + std::to_string(1 + c.tail.size());
        TempFolder folder;
        folder.write("L.BIN", image);
        EXPECT_EQ(folder.run({"L.BIN", "/adr", "&HFF00"}).exit_status, 0);
        EXPECT_EQ(folder.read("L.lst"),
                  listing_of("L.BIN",
                             std::string("FF00: F8\t\" \"\t\tNOP\t\n"
                                         "FF01: F8\t\" \"\t\tNOP\t\n") +
                                 c.listed,
                             "", addresses_of("FF00", end, "0000")));
    }
}

// Starting at the execute address, a cut call below it does not move the
// start down: the bytes before it are listed as data.
TEST(CutInstruction, DoesNotMoveTheStartDown)
{
    TempFolder folder;
    folder.write("S.BIN", std::vector<uint8_t>{0xF8, 0xF8, 0xF8, 0xF8, 0x70, 0x01});
    const ToolRun run = folder.run({"S.BIN", "/adr", "&HFF00", "&HFF04", "/s"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.console, kBannerText + "\nInput : S.BIN \n PASS 1 END \n PASS 2 END \n"
                                     " PASS 3 END\nDISASSEMBLY COMPLETE\n");
    EXPECT_EQ(folder.read("S.lst"),
              listing_of("S.BIN",
                         "FF00: F8F8F8F8\t\"    \"\t\tDB\t&HF8,&HF8,&HF8,&HF8\n"
                         "FF04: \t\t\tSTART:\t\n"
                         "FF04: 7001\t\"p \"\t\tDB\t&H70,&H01\n",
                         " START           :   FF04h        \n",
                         addresses_of("FF00", "FF05", "FF04")));
}

// With "/d" and "/d1" the cut instruction is where the code ends: it is
// shown once, and neither as a stop nor again in the DB tail. A last zero
// byte is no pair of zero bytes, whatever form the image was read from.
TEST(CutInstruction, EndsTheCodeBeforeTheDataTail)
{
    struct Case {
        const char* name;
        std::string content;
        const char* data_tail;
        const char* listed;
        const char* end;
    };
    const Case cases[] = {
        {"D.BIN", "\xF8\x42\x3C", "/d", "1001: 423C\t\"B<\"\t\tDB\t&H42,&H3C\n", "1002"},
        {"D.BIN", std::string("\xF8\x00", 2), "/d", "1001: 00\t\" \"\t\tDB\t&H00\n", "1001"},
        {"D.TXT", "F800\r\n", "/d", "1001: 00\t\" \"\t\tDB\t&H00\n", "1001"},
        // 1B and the missing bytes would decode as an undefined instruction.
        {"D.BIN", "\xF8\x1B", "/d1", "1001: 1B\t\" \"\t\tDB\t&H1B\n", "1001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.data_tail + " " + c.listed);
        TempFolder folder;
        folder.write(c.name, c.content);
        EXPECT_EQ(folder.run({c.name, "/adr", "&H1000", "&H1000", "/s", c.data_tail}).exit_status, 0);
        EXPECT_EQ(folder.read("D.lst"),
                  listing_of(c.name,
                             std::string("1000: \t\t\tSTART:\t\n"
                                         "1000: F8\t\" \"\t\tNOP\t\n") +
                                 c.listed,
                             " START           :   1000h        \n",
                             addresses_of("1000", c.end, "1000")));
    }
}

// Inside the word-wide area a piece takes one word or two; when the image
// ends inside it, the bytes there stay on one DB line at the word's address.
TEST(CutInstruction, WordWideAreaShowsTheBytesOfTheCutWord)
{
    struct Case {
        std::vector<std::string> width;  // "/w" and its value
        std::vector<uint8_t> bytes;
        const char* listed;  // the lines after "0000: LD $5,$31"
        const char* source;
        const char* end;
    };
    const Case cases[] = {
        // NOP takes a word, of which one byte is in the image.
        {{"/w"}, {0x02, 0x05, 0xF8}, "0001: F8\t\" \"\t\tDB\t&HF8\n", "\tDB\t&HF8\n", "0002"},
        // JP takes two words: one, two and three of its four bytes.
        {{"/w"}, {0x02, 0x05, 0x30}, "0001: 30\t\"0\"\t\tDB\t&H30\n", "\tDB\t&H30\n", "0002"},
        {{"/w"}, {0x02, 0x05, 0x30, 0x34}, "0001: 3034\t\"04\"\t\tDB\t&H30,&H34\n",
         "\tDB\t&H30,&H34\n", "0003"},
        {{"/w"}, {0x02, 0x05, 0x30, 0x34, 0x00}, "0001: 303400\t\"04 \"\t\tDB\t&H30,&H34,&H00\n",
         "\tDB\t&H30,&H34,&H00\n", "0004"},
        // Two words, then bytes: the cut instruction at 0003 stands at offset 5.
        {{"/w", "1"}, {0x02, 0x05, 0xF8, 0x00, 0xF8, 0x42, 0x3C},
         "0001: F800\t\"  \"\t\tNOP\t\n"
         "0002: F8\t\" \"\t\tNOP\t\n"
         "0003: 423C\t\"B<\"\t\tDB\t&H42,&H3C\n",
         "\tNOP\t\n\tNOP\t\n\tDB\t&H42,&H3C\n", "0005"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed);
        TempFolder folder;
        folder.write("W.BIN", c.bytes);
        std::vector<std::string> args = {"W.BIN", "/adr", "0"};
        args.insert(args.end(), c.width.begin(), c.width.end());
        EXPECT_EQ(folder.run(args).exit_status, 0);
        EXPECT_EQ(folder.read("W.lst"),
                  listing_of("W.BIN", std::string("0000: 0205\t\"  \"\t\tLD\t$5,$31\n") + c.listed,
                             "", addresses_of("0000", c.end, "0000")));
        args.push_back("/nc");
        EXPECT_EQ(folder.run(args).exit_status, 0);
        EXPECT_EQ(folder.read("W.s"),
                  source_of("W.BIN", "0000", std::string("\tLD\t$5,$31\n") + c.source));
    }
}

// A call into the last byte: the cut instruction before it is split at the
// call target's label like any DB line, with or without "/m", and the
// source defines the label by its line.
TEST(CutInstruction, ALabelAmongItsBytesBeginsALine)
{
    TempFolder folder;
    folder.write("M.BIN", std::vector<uint8_t>{0x70, 0x05, 0x10, 0xF8, 0x42, 0x3C});
    for (const std::vector<std::string>& split :
         {std::vector<std::string>{}, std::vector<std::string>{"/m"}}) {
        SCOPED_TRACE(split.size());
        std::vector<std::string> args = {"M.BIN", "/adr", "&H1000"};
        args.insert(args.end(), split.begin(), split.end());
        EXPECT_EQ(folder.run(args).exit_status, 0);
        EXPECT_EQ(folder.read("M.lst"),
                  listing_of("M.BIN",
                             "1000: 700510\t\"p  \"\t\tCAL\tZ,MDL1005\n"
                             "1003: F8\t\" \"\t\tNOP\t\n"
                             "1004: 42\t\"B\"\t\tDB\t&H42\n"
                             "1005: \t\t\tMDL1005:\n"
                             "1005: 3C\t\"<\"\t\tDB\t&H3C\n",
                             " MDL1005         :   1005h        \n",
                             addresses_of("1000", "1005", "0000")));
        args.push_back("/nc");
        EXPECT_EQ(folder.run(args).exit_status, 0);
        EXPECT_EQ(folder.read("M.s"),
                  source_of("M.BIN", "1000",
                            "\tCAL\tZ,MDL1005\n\tNOP\t\n\tDB\t&H42\nMDL1005:\n\tDB\t&H3C\n"));
    }
}

// A PBF header gives the end address, and the data may stop before it or
// go on after it; the image ends at whichever comes first.
TEST(CutInstruction, ThePbfEndOrItsDataEndsTheImage)
{
    struct Case {
        const char* file;
        const char* listed;  // the lines after the first NOP
        const char* end;
    };
    const Case cases[] = {
        // Data up to 1001 of an image said to end at 1007.
        {"T.BIN,4096,4103,0\r\nF842,314\r\n\x1A", "1001: 42\t\"B\"\t\tDB\t&H42\n", "1007"},
        // An image said to end at 1004, with data up to 1005.
        {"T.BIN,4096,4100,0\r\nF8F8F8423C05,875\r\n\x1A",
         "1001: F8\t\" \"\t\tNOP\t\n"
         "1002: F8\t\" \"\t\tNOP\t\n"
         "1003: 423C\t\"B<\"\t\tDB\t&H42,&H3C\n",
         "1004"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempFolder folder;
        folder.write("P.PBF", std::string(c.file));
        EXPECT_EQ(folder.run({"P.PBF"}).exit_status, 0);
        EXPECT_EQ(folder.read("P.lst"),
                  listing_of("P.PBF", std::string("1000: F8\t\" \"\t\tNOP\t\n") + c.listed, "",
                             addresses_of("1000", c.end, "0000")));
    }
}

}  // namespace
