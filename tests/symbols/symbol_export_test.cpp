/*
 * Checks that the text written by export_symbol_file is a symbol file that read_symbols accepts
 * and turns back into the same labels and data areas. The tests fill a LabelStore, export it with
 * a header, and either compare the text literally or read it into a second, empty store. Entries
 * that could not survive the way back must show up in left_out with a reason and not in the text.
 * A reading that reaches the end of its input returns 2, not 0.
 */
#include "symbols/symbol_export.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "symbols/symbol_file.h"

namespace {

const SymbolFileHeader kHeader{"PROG.BIN", "2026-12-22", "hd61dis PROG.BIN /adr 0x7000"};

// The text after the header's comment lines and the empty line behind them.
std::string body_of(const std::string& text)
{
    // The first empty line ends the header, so a header that contained one itself would shift the
    // body. The 4 skips both line ends; a text without an empty line gives an empty body, which
    // fails the comparison.
    const size_t end = text.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : text.substr(end + 4);
}

SymbolReadResult read_back(const std::string& text, LabelStore& labels)
{
    InputSource source = memory_source(text);
    return read_symbols(source, labels, "exported");
}

TEST(SymbolExport, HeaderLabelsInListOrderThenAreas)
{
    LabelStore labels;
    ASSERT_EQ(add_data_area(labels, DataAreaKind::Words, 0x7100, 0x10, 4), 0);
    // The spaces around the comment are deliberate: the exporter writes the comment directly
    // behind the semicolon, so they must appear unchanged in the expected text.
    ASSERT_EQ(add_symbol_label(labels, "TBL", " word table ", 0x7100), 0);
    ASSERT_EQ(add_data_area(labels, DataAreaKind::String, 0x7200, 1, 0), 0);
    ASSERT_EQ(add_data_area(labels, DataAreaKind::Bits, 0x7300, 0x100, 8), 0);
    ASSERT_EQ(add_data_area(labels, DataAreaKind::Bytes, 0x7400, 3, 0), 0);
    // Two bytes from &HFFFF would end at &H10000, which no 16-bit operand can express. The area is
    // therefore written with its start alone, and the reader gives a SAW without an end address a
    // length of 2 again.
    ASSERT_EQ(add_data_area(labels, DataAreaKind::Words, 0xFFFF, 2, 0), 0);
    // A label added this way gets a warning line above it in the export, unlike those from
    // add_symbol_label.
    ASSERT_EQ(add_named_label(labels, "START", 0x7000), 0);
    ASSERT_EQ(add_symbol_label(labels, "LBL7010", "", 0x7010), 0);

    const ExportedSymbols exported = export_symbol_file(labels, kHeader);
    EXPECT_TRUE(exported.left_out.empty());
    EXPECT_EQ(exported.text.substr(0, exported.text.find("\r\n\r\n") + 4),
              "; hd61dis symbol file: labels and data areas of a disassembly\r\n"
              "; source: PROG.BIN\r\n"
              "; date: 2026-12-22\r\n"
              "; command: hd61dis PROG.BIN /adr 0x7000\r\n\r\n");
    EXPECT_EQ(body_of(exported.text),
              "TBL:\tEQU\t&H7100\t; word table \r\n"
              "; START names the execute address: drop this line when it changes\r\n"
              "START:\tEQU\t&H7000\r\n"
              "LBL7010:\tEQU\t&H7010\r\n"
              "\r\n"
              "\tSAW\t&H7100,&H710F,4\r\n"
              "\tSAS\t&H7200,&H7200\r\n"
              "\tSAB\t&H7300,&H73FF,8\r\n"
              "\tSA\t&H7400,&H7402\r\n"
              "\tSAW\t&HFFFF\r\n");
}

TEST(SymbolExport, HeaderTextCannotBreakTheFile)
{
    // A line feed would end the comment line early, Ctrl-Z would end the whole input, and 408
    // characters exceed the line length that the reader takes. The first two become question
    // marks, and the long command continues on further comment lines.
    const SymbolFileHeader header{"a\nb\x1A.bin", "d", "hd61dis " + std::string(400, 'x')};
    const ExportedSymbols exported = export_symbol_file(LabelStore{}, header);
    LabelStore labels;
    const SymbolReadResult read = read_back(exported.text, labels);
    // 2 is the regular end of input; a header line that was too long or not a comment would give
    // another code.
    EXPECT_EQ(read.code, 2);
    EXPECT_TRUE(read.warnings.empty());
    EXPECT_NE(exported.text.find("; source: a?b?.bin\r\n"), std::string::npos);
    EXPECT_NE(exported.text.find("\r\n;   " + std::string(8, 'x')), std::string::npos);
}

TEST(SymbolExport, LabelsTheReaderWouldRefuseAreLeftOutWithAReason)
{
    LabelStore labels;
    ASSERT_EQ(add_symbol_label(labels, "LBL7010", "", 0x8000), 0);
    // A generated name may repeat a name given to another address.
    ASSERT_TRUE(labels.entries.append(0x7010, "LBL7010", ""));
    // Appending to the list directly lets the test store entries that the symbol file cannot
    // carry: this name has 11 characters where 8 are allowed, and the next entry's comment has 80
    // where 79 are.
    ASSERT_TRUE(labels.entries.append(0x7020, "TOOLONGNAME", ""));
    ASSERT_TRUE(labels.entries.append(0x7030, "LONG", std::string(80, 'c')));
    const ExportedSymbols exported = export_symbol_file(labels, kHeader);
    EXPECT_EQ(body_of(exported.text), "LBL7010:\tEQU\t&H8000\r\n");
    ASSERT_EQ(exported.left_out.size(), 3u);
    EXPECT_EQ(exported.left_out[0],
              "label LBL7010 at &H7010 is left out: its name is given to an earlier label");
    EXPECT_EQ(exported.left_out[1],
              "label TOOLONGNAME at &H7020 is left out: the symbol file does not take its name");
    EXPECT_EQ(exported.left_out[2],
              "label LONG at &H7030 is left out: its comment is longer than 79 characters");
}

// Whatever the lists hold, reading the text back gives them again, entry
// for entry and in order.
TEST(SymbolExport, ReadingBackGivesTheSameLists)
{
    // The fixed seed repeats the same random sequence on every run, so a failing round can be
    // reproduced.
    std::mt19937 random(1517);
    for (int round = 0; round < 50; ++round) {
        LabelStore labels;
        const int count = static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            const uint16_t address = static_cast<uint16_t>(random());
            if (random() % 3 == 0) {
                const uint32_t length = 1 + random() % 300;
                // Areas that run past the last address are skipped: &HFFFE with length 3 would end
                // at &H10000.
                if (uint32_t{address} + length - 1 > 0xFFFF) continue;
                const auto kind = static_cast<DataAreaKind>(random() % 4);
                // The element size stays below the area's length, since the reader refuses one
                // that is larger; 0 stands for no element size.
                const uint16_t element = random() % 2 ? static_cast<uint16_t>(random() % length) : 0;
                // The store may refuse an area, for example one inside an earlier area. That is no
                // failure here, because only what the store really holds is compared.
                static_cast<void>(add_data_area(labels, kind, address, length, element));
            } else {
                // The running number keeps the names unique within a round and short enough for
                // the limit of 8 characters.
                const std::string name = (random() % 2 ? "LBL" : "n_") + std::to_string(i);
                // Lengths run from 0 to 79, the longest comment the exporter accepts, and the
                // characters from '!' to 'z', which includes the semicolon.
                const std::string comment(random() % 80, static_cast<char>('!' + random() % 90));
                ASSERT_EQ(add_symbol_label(labels, name, comment, address), 0);
            }
        }
        const ExportedSymbols exported = export_symbol_file(labels, kHeader);
        ASSERT_TRUE(exported.left_out.empty());
        LabelStore again;
        ASSERT_EQ(read_back(exported.text, again).code, 2) << exported.text;
        // The sizes are asserted first, because the loop indexes both lists with the same
        // position.
        ASSERT_EQ(again.entries.size(), labels.entries.size());
        for (size_t i = 0; i < labels.entries.size(); ++i) {
            EXPECT_EQ(again.entries[i].name, labels.entries[i].name);
            EXPECT_EQ(again.entries[i].address, labels.entries[i].address);
            EXPECT_EQ(again.entries[i].comment(), labels.entries[i].comment());
        }
        ASSERT_EQ(again.areas.size(), labels.areas.size());
        for (size_t i = 0; i < labels.areas.size(); ++i) {
            EXPECT_EQ(again.areas[i].kind, labels.areas[i].kind);
            EXPECT_EQ(again.areas[i].start, labels.areas[i].start);
            EXPECT_EQ(again.areas[i].length, labels.areas[i].length);
            EXPECT_EQ(again.areas[i].element_size, labels.areas[i].element_size);
        }
    }
}

}  // namespace
