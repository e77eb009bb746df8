// The disassembly after loading, in process, with the label and data-area
// lists filled directly as a symbol file would fill them.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/disassembly_run.h"
#include "support/e2e_support.h"

namespace {


struct Disassembly {
    std::ostringstream console;
    RunContext ctx{console};
    TempFolder folder;

    Disassembly(uint16_t start, const std::vector<uint8_t>& bytes, uint16_t execute = 0)
    {
        ctx.image.start_address = start;
        for (uint8_t b : bytes) {
            append_image_byte(ctx.image, b);
        }
        ctx.image.end_address = static_cast<uint16_t>(start + bytes.size() - 1);
        ctx.image.read_limit = static_cast<uint16_t>(bytes.size());
        ctx.image.execute_address = execute;
        ctx.options.source_name = "T.BIN";
    }

    // Runs into T.lst, or T.s in source mode, and gives the file back.
    std::string run()
    {
        const std::string name = ctx.options.source_mode ? "T.s" : "T.lst";
        ctx.output_name = folder.file(name);
        EXPECT_EQ(disassemble_image(ctx), 0);
        return folder.read(name);
    }
};

std::string listing_of(const std::string& body, const std::string& map, const char* start,
                       const char* end, const char* execute)
{
    std::string text = kBannerText + " - DISASSEMBLY LIST OF [T.BIN]\n" + body + "\nDISASSEMBLY COMPLETE\n";
    if (!map.empty()) {
        text += "\n" + kBannerText + " - MAP LIST OF [T.BIN]\n" +
                " LABEL           : ADDRESS(hex)    LABEL           : ADDRESS(hex)\n" +
                std::string(66, '-') + "\n" + map;
    }
    return crlf(text + "\n START ADDRESS   = " + start + "h\n END ADDRESS     = " + end +
                "h\n EXECUTE ADDRESS = " + execute + "h\n");
}

std::string passes(int count)
{
    std::string text;
    for (int i = 1; i < count; ++i) {
        text += " PASS " + std::to_string(i) + " END \n";
    }
    return text + " PASS " + std::to_string(count) + " END\nDISASSEMBLY COMPLETE\n";
}

TEST(DisassemblyLists, RelativeSuffixIntoADataAreaIsNamedFromTheAreaLabel)
{
    Disassembly d(0x1000, {0x02, 0x85, 0x43,   // LD $5,$31,JR &H1045
                           0x30, 0x45, 0x10,   // JP Z,&H1045
                           0xF7});
    add_symbol_label(d.ctx.labels, "TBL", "table", 0x1040);
    ASSERT_EQ(add_data_area(d.ctx.labels, DataAreaKind::Words, 0x1040, 0x10, 2), 0);
    EXPECT_EQ(d.run(), listing_of("1000: 028543\t\"  C\"\t\tLD\t$5,$31,JR TBL+2*2+1\t; table\n"
                                  "1003: 304510\t\"0E \"\t\tJP\tZ,&H1045\n"
                                  "1006: F7\t\" \"\t\tRTN\t\n",
                                  " TBL             :   1040h        \n", "1000", "1006", "0000"));
    EXPECT_EQ(d.console.str(), passes(2));
}

TEST(DisassemblyLists, DataAreaPiecesStartInsideAnInstructionAndStopAtTheEnd)
{
    Disassembly d(0x1000, {0x42, 0x01, 0x02, 0x03, 0x04, 0xF8, 0x05, 0x06});
    ASSERT_EQ(add_data_area(d.ctx.labels, DataAreaKind::Bytes, 0x1001, 4, 0), 0);
    ASSERT_EQ(add_data_area(d.ctx.labels, DataAreaKind::Bytes, 0x1006, 10, 0), 0);
    EXPECT_EQ(d.run(), listing_of("1000: 420102\t\"B  \"\t\tLD\t$1,2\n"
                                  "1003: 0304\t\"  \"\t\tDB\t&H03,&H04\n"
                                  "1005: F8\t\" \"\t\tNOP\t\n"
                                  "1006: 0506\t\"  \"\t\tDB\t&H05,&H06\n",
                                  "", "1000", "1007", "0000"));
}

// Two overlapping data areas send the start back and forth between two
// offsets; the run stops moving at a start it has already taken.
TEST(DisassemblyLists, PassLoopEndsWhenTheStartComesBackToAnEarlierOne)
{
    Disassembly d(0x1000, {0x41, 0x41,         // 1000 area A1
                           0x30, 0x08, 0x10,   // 1002 JP Z,&H1008 (execute address)
                           0xF8, 0xF8,         // 1005 NOP
                           0x42, 0x02, 0x02,   // 1007 LD $2,2 over area A2 at 1008
                           0x02, 0x30, 0x00, 0x10,  // from 1009: LD, JP Z,&H1000; from 100A: LD, ADC
                           0xF7},              // 100E RTN
                  0x1002);
    d.ctx.options.from_execute = true;
    ASSERT_EQ(add_data_area(d.ctx.labels, DataAreaKind::Bytes, 0x1000, 2, 0), 0);
    ASSERT_EQ(add_data_area(d.ctx.labels, DataAreaKind::Bytes, 0x1008, 1, 0), 0);
    EXPECT_EQ(d.run(), listing_of("1000: \t\t\tLBL1000:\n"
                                  "1000: 4141\t\"AA\"\t\tDB\t&H41,&H41\n"
                                  "1002: \t\t\tSTART:\t\n"
                                  "1002: 300810F8\t\"0   \"\t\tDB\t&H30,&H08,&H10,&HF8\n"
                                  "1006: F842\t\" B\"\t\tDB\t&HF8,&H42\n"
                                  "1008: \t\t\tLBL1008:\n"
                                  "1008: 02\t\" \"\t\tDB\t&H02\n"
                                  "1009: 0202\t\"  \"\t\tLD\t$2,$31\n"
                                  "100B: 300010\t\"0  \"\t\tJP\tZ,LBL1000\n"
                                  "100E: F7\t\" \"\t\tRTN\t\n",
                                  " START           :   1002h         LBL1008         :   1008h\n"
                                  " LBL1000         :   1000h        \n",
                                  "1000", "100E", "1002"));
    EXPECT_EQ(d.console.str(), passes(6));
}

// The EQU lines follow the label list's order, for labels outside the image
// and for those inside an instruction alike; only used labels get one.
TEST(DisassemblyLists, SourceModeDefinesUsedLabelsThatBeginNoLine)
{
    Disassembly d(0x1000, {0x42, 0x01, 0x02,   // LD $1,2
                           0xB0, 0x83,         // JR Z,&H1001
                           0x30, 0x00, 0x20,   // JP Z,&H2000
                           0xF7});
    add_symbol_label(d.ctx.labels, "ENTRY", "entry point", 0x1000);
    add_symbol_label(d.ctx.labels, "ALIAS", "", 0x1000);
    add_symbol_label(d.ctx.labels, "MID", "mid comment", 0x1001);
    add_symbol_label(d.ctx.labels, "EXT", "external", 0x2000);
    add_symbol_label(d.ctx.labels, "UNUSED", "", 0x3000);  // named by no line: no EQU
    d.ctx.options.source_mode = true;
    EXPECT_EQ(d.run(), crlf("\n;" + kBannerText + " - DISASSEMBLY LIST OF [T.BIN]\n\n"
                            "MID:\tEQU\tENTRY+1\t;mid comment\n"
                            "EXT:\tEQU\t&H2000\t;external\n"
                            "\nORG\t&H1000\n\n"
                            "ENTRY:\t\t\t\t\t; entry point\n"
                            "\tLD\t$1,2\n"
                            "\tJR\tZ,MID\t\t\t; mid comment\n"
                            "\tJP\tZ,EXT\t\t\t; external\n"
                            "\tRTN\t\n"));
}

TEST(DisassemblyLists, ListingMapShowsEveryLabelOfAnAddress)
{
    Disassembly d(0x1000, {0xF8, 0xF7});
    add_symbol_label(d.ctx.labels, "ENTRY", "", 0x1000);
    add_symbol_label(d.ctx.labels, "ALIAS", "", 0x1000);
    add_symbol_label(d.ctx.labels, "FAR", "", 0x3000);
    EXPECT_EQ(d.run(), listing_of("1000: \t\t\tENTRY:\t\n"
                                  "1000: F8\t\" \"\t\tNOP\t\n"
                                  "1001: F7\t\" \"\t\tRTN\t\n",
                                  " ENTRY           :   1000h         ALIAS           :   1000h\n"
                                  " FAR             :   3000h        \n",
                                  "1000", "1001", "0000"));
}

TEST(DisassemblyLists, SourceModeDefinesALabelInsideAWordLine)
{
    Disassembly d(0x1000, {0x34, 0x12, 0x78, 0x56,  // two words
                           0x30, 0x03, 0x10,        // JP Z,&H1003
                           0xF7});
    add_symbol_label(d.ctx.labels, "TBL", "", 0x1000);
    add_symbol_label(d.ctx.labels, "ODD", "", 0x1003);
    ASSERT_EQ(add_data_area(d.ctx.labels, DataAreaKind::Words, 0x1000, 4, 2), 0);
    d.ctx.options.source_mode = true;
    EXPECT_EQ(d.run(), crlf("\n;" + kBannerText + " - DISASSEMBLY LIST OF [T.BIN]\n\n"
                            "ODD:\tEQU\tTBL+3\t;\n"
                            "\nORG\t&H1000\n\n"
                            "TBL:\t\n"
                            "\tDW\t&h1234\n"
                            "\tDW\t&h5678\n"
                            "\tJP\tZ,ODD\n"
                            "\tRTN\t\n"));
}

// A chain of short backward jumps moves the start down two bytes per pass.
TEST(DisassemblyLists, CreepingStartRunsAPassPerStep)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 2048; ++i) {
        bytes.push_back(0xB0);
        bytes.push_back(0x83);  // JR Z to two bytes back
    }
    Disassembly d(0x1000, bytes, 0x1FFE);
    d.ctx.options.from_execute = true;
    std::string body;
    char line[80];
    for (unsigned a = 0x1000; a <= 0x1FFE; a += 2) {
        if (a == 0x1FFE) {
            body += "1FFE: \t\t\tSTART:\t\n";
        } else {
            std::snprintf(line, sizeof line, "%04X: \t\t\tLBL%04X:\n", a, a);
            body += line;
        }
        if (a == 0x1000) {
            body += "1000: B083\t\"\xB0 \"\t\tJR\tZ,&H0FFE\n";
        } else {
            std::snprintf(line, sizeof line, "%04X: B083\t\"\xB0 \"\t\tJR\tZ,LBL%04X\n", a, a - 2);
            body += line;
        }
    }
    std::string map = " START           :   1FFEh        ";
    // Labels come in the order of the labels-on pass, upwards from the start.
    for (unsigned a = 0x1000, n = 1;; a += 2, ++n) {
        std::snprintf(line, sizeof line, n % 2 == 0 ? " LBL%04X         :   %04Xh        "
                                                    : " LBL%04X         :   %04Xh\n",
                      a, a);
        map += line;
        if (a == 0x1FFC) {
            break;
        }
    }
    EXPECT_EQ(d.run(), listing_of(body, map, "1000", "1FFF", "1FFE"));
    EXPECT_EQ(d.console.str(), passes(2050));
}

// The bytes column of every body line of a listing, one line after another.
std::vector<uint8_t> listed_bytes(const std::string& listing)
{
    std::vector<uint8_t> bytes;
    const size_t body = listing.find("\r\n") + 2;
    const size_t end = listing.find("\r\n\r\nDISASSEMBLY COMPLETE");
    std::istringstream lines(listing.substr(body, end - body));
    std::string line;
    while (std::getline(lines, line)) {
        const size_t column = line.find(": ") + 2;
        const std::string hex = line.substr(column, line.find('\t', column) - column);
        for (size_t i = 0; i + 1 < hex.size(); i += 2) {
            bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
        }
    }
    return bytes;
}

// Whatever instruction the image ends inside, and however far into it, the
// listing shows every byte of the image once, in order, and no other:
// with the read limit of a binary and the wider one of the text readers,
// with "/d1", and in the word-wide area.
TEST(DisassemblyLists, AnImageThatEndsInsideAnInstructionIsListedByItsBytes)
{
    enum class Variant { Binary, TextLimit, UndefinedEnds, WordArea };
    for (const Variant variant :
         {Variant::Binary, Variant::TextLimit, Variant::UndefinedEnds, Variant::WordArea}) {
        const bool words = variant == Variant::WordArea;
        for (unsigned first = 0; first < 256; ++first) {
            const std::vector<uint8_t> tail = {static_cast<uint8_t>(first), 0x85, 0x12};
            for (size_t count = 1; count <= tail.size(); ++count) {
                std::vector<uint8_t> bytes = words ? std::vector<uint8_t>{0x02, 0x05}
                                                   : std::vector<uint8_t>{0xF8};
                bytes.insert(bytes.end(), tail.begin(), tail.begin() + static_cast<long>(count));
                Disassembly d(words ? 0 : 0x1000, bytes);
                if (variant == Variant::TextLimit) {
                    d.ctx.image.read_limit = 0xF000;  // the room above the start address
                }
                if (variant == Variant::UndefinedEnds) {
                    d.ctx.options.data_tail = 2;
                }
                if (words) {
                    d.ctx.options.word_area_end = 0xFFFF;
                }
                const std::string listing = d.run();
                EXPECT_EQ(listed_bytes(listing), bytes)
                    << "variant " << static_cast<int>(variant) << ", first byte " << first
                    << ", " << count << " of it\n" << listing;
            }
        }
    }
}

}  // namespace
