#include "symbols/symbol_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iterator>
#include <random>
#include <sstream>
#include <string>

#include "support/e2e_support.h"

namespace {

struct SymbolRead {
    uint16_t result = 0;
    std::string console;
};

class SymbolFileTest : public ::testing::Test {
protected:
    void SetUp() override { reset_label_store(ctx.labels); }

    SymbolRead read(const std::string& text)
    {
        InputSource source = memory_source(text);
        SymbolRead r;
        r.result = read_symbol_source(ctx, source);
        r.console = console.str();
        return r;
    }

    uint16_t address_of(const std::string& name)
    {
        uint16_t address = 0xBEEF;
        EXPECT_EQ(label_address_of(ctx.labels, name, address), 0) << name;
        return address;
    }

    bool defined(const std::string& name)
    {
        uint16_t address = 0;
        return label_address_of(ctx.labels, name, address) == 0;
    }

    std::ostringstream console;
    RunContext ctx{console};
};

std::string report(int code, const char* message, const std::string& line)
{
    char head[80];
    std::snprintf(head, sizeof head, "ERROR CODE:%03d %s\n", code, message);
    return head + (" " + line + "\n");
}

TEST_F(SymbolFileTest, EmptyInputEndsWithTwoAndNoReport)
{
    const SymbolRead r = read("");
    EXPECT_EQ(r.result, 2);
    EXPECT_EQ(r.console, "");
    EXPECT_TRUE(ctx.labels.entries.empty());
}

TEST_F(SymbolFileTest, EquLinesNameAddressesWithTheirComments)
{
    const SymbolRead r = read(
        "BUF: EQU &H7000 ;work area\r\n"
        "next:equ BUF + 2*8\n"
        "Top: EQU next.H\n"
        "EQU 5\n"
        "   \t \n"
        "; only a comment\n"
        "\n"
        "LAST: EQU 1");
    EXPECT_EQ(r.result, 2);
    EXPECT_EQ(r.console, "");
    ASSERT_EQ(ctx.labels.entries.size(), 3u);
    EXPECT_EQ(address_of("BUF"), 0x7000);
    EXPECT_EQ(address_of("next"), 0x7010);
    EXPECT_EQ(address_of("Top"), 0x70);
    std::string comment;
    EXPECT_EQ(label_comment_of(ctx.labels, "BUF", comment), 0);
    EXPECT_EQ(comment, "work area");
    // The last line has no line feed and is not processed.
    EXPECT_FALSE(defined("LAST"));
}

TEST_F(SymbolFileTest, TextBeforeCtrlZIsNotProcessed)
{
    EXPECT_EQ(read("A: EQU 1\nB: EQU 2\x1A\nC: EQU 3\n").result, 2);
    EXPECT_TRUE(defined("A"));
    EXPECT_FALSE(defined("B"));
    EXPECT_FALSE(defined("C"));
}

struct StopCase {
    const char* text;    // the input; its last line is the one reported
    uint16_t code;
    const char* message;
};

TEST_F(SymbolFileTest, StopsAtTheFirstErrorWithReport)
{
    const StopCase cases[] = {
        {"BUF: EQU 1\nBUF: EQU 2\n", 16, "LABEL Already Defined"},
        {"X: EQU Y+1\n", 20, "Undefined LABEL"},
        {"X: EQU\n", 12, "Illegal Operand"},
        {"X: EQU 1/0\n", 28, "Could Not Calculate"},
        {"X: EQU (1\n", 15, "Illegal ['']or[(]or[)]"},
        {"X: EQU 1+\n", 17, "LABEL Type Mismatch"},
        {"1X: EQU 1\n", 17, "LABEL Type Mismatch"},
        {"ABCDEFGHI: EQU 1\n", 7, "LABEL Length is Too Long"},
        {"X: EQU 12345678901234567890123456789012\n", 6, "Oprand Length is Too Long"},
        {"A:B: EQU 1\n", 16, "LABEL Already Defined"},
        {"A: EQU 1:\n", 12, "Illegal Operand"},
        {"A : EQU 1\n", 12, "Illegal Operand"},
        {"SA &H100,&HFF\n", 12, "Illegal Operand"},
        {"SA &H100,&H1FF,&H200\n", 12, "Illegal Operand"},
        {"SAB 100,,2\n", 12, "Illegal Operand"},
        {"SA\n", 12, "Illegal Operand"},
        {"SAW UNDEF\n", 20, "Undefined LABEL"},
        {"SAW 1,UNDEF\n", 20, "Undefined LABEL"},
        {"SAW 1,2,UNDEF\n", 20, "Undefined LABEL"},
        {"SAW 1,2,2/0\n", 28, "Could Not Calculate"},
        {"SA &H100,&H1FF\nSA &H150\n", 31, "SA Address Already Defined"},
        {"#ENDIF\n", 29, "Illegal [#if] - [#endif]"},
        {"#ELSE\n", 29, "Illegal [#if] - [#endif]"},
        {"#IF 1,2\n", 12, "Illegal Operand"},
        {"#IF\n", 12, "Illegal Operand"},
        {"X: #IF 1\n", 12, "Illegal Operand"},
        {"#IF 1\n#ELSE 2\n", 12, "Illegal Operand"},
        {"#IF 1\nX: #ENDIF\n", 12, "Illegal Operand"},
        {"#IF UNDEF\n", 20, "Undefined LABEL"},
        // inside a skipped part the condition is still evaluated
        {"#IF 0\n#IF 1/0\n", 28, "Could Not Calculate"},
        // a label needs EQU or a data-area keyword
        {"FOO: NOP\n", 22, "Operation Type Mismatch"},
        {"FOO:\n", 22, "Operation Type Mismatch"},
        {"FOO: S 1\n", 22, "Operation Type Mismatch"},
        // where several faults meet, the first check made wins
        {"1X: EQU UNDEF\n", 17, "LABEL Type Mismatch"},
        {"1X: SA 5\n", 17, "LABEL Type Mismatch"},
        {"#IF UNDEF,2\n", 12, "Illegal Operand"},
        {"#ELSE 1\n", 12, "Illegal Operand"},
        {"#IF 0\nX: #ELSE\n", 12, "Illegal Operand"},
        {"#IF 0\n#IF UNDEF\n", 20, "Undefined LABEL"},
        {"SA UNDEF,1/0\n", 20, "Undefined LABEL"},
        {"SA 5,3,UNDEF\n", 12, "Illegal Operand"},
        {"SAW 1,2,3\n", 12, "Illegal Operand"},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.text);
        console.str("");
        RunContext fresh{console};
        reset_label_store(fresh.labels);
        std::string text(c.text);
        InputSource source = memory_source(text);
        const uint16_t result = read_symbol_source(fresh, source);
        EXPECT_EQ(result, c.code);
        text.pop_back();
        const std::string last_line = text.substr(text.rfind('\n') + 1);
        EXPECT_EQ(console.str(), report(c.code, c.message, last_line));
    }
}

TEST_F(SymbolFileTest, WhatCameBeforeTheErrorStays)
{
    const SymbolRead r = read("A: EQU 1\nSA 10\nB: EQU A+1\nA: EQU 3\nC: EQU 4\n");
    EXPECT_EQ(r.result, 16);
    EXPECT_EQ(address_of("B"), 2);
    EXPECT_EQ(address_of("A"), 1);
    EXPECT_FALSE(defined("C"));
    EXPECT_EQ(ctx.labels.areas.size(), 1u);
}

TEST_F(SymbolFileTest, DataAreaLines)
{
    const SymbolRead r = read(
        "TBL: SAW &H1000,&H100F,4 ;table\n"
        "SAW &H2000\n"
        "sab &H3000,&H3007\n"
        "Txt: SAS &H4000,&H4003\n"
        "SA &H5000\n"
        "SAX &H6000\n"
        "SA ,5\n"
        "FOO: SAVE 1\n"
        "SAVE 2\n"
        "SA 1 + 2 , 3 * 4\n");
    EXPECT_EQ(r.result, 2);
    EXPECT_EQ(r.console, "");
    struct Expected {
        DataAreaKind kind;
        uint16_t start;
        uint32_t length;
        uint16_t element_size;
    };
    const Expected expected[] = {
        {DataAreaKind::Words, 0x1000, 16, 4}, {DataAreaKind::Words, 0x2000, 2, 0},
        {DataAreaKind::Bits, 0x3000, 8, 0},   {DataAreaKind::String, 0x4000, 4, 0},
        {DataAreaKind::Bytes, 0x5000, 1, 0},  {DataAreaKind::Bytes, 0x6000, 1, 0},
        {DataAreaKind::Bytes, 5, 1, 0},       {DataAreaKind::Bytes, 3, 10, 0},
    };
    ASSERT_EQ(ctx.labels.areas.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ctx.labels.areas[i].kind, expected[i].kind);
        EXPECT_EQ(ctx.labels.areas[i].start, expected[i].start);
        EXPECT_EQ(ctx.labels.areas[i].length, expected[i].length);
        EXPECT_EQ(ctx.labels.areas[i].element_size, expected[i].element_size);
    }
    ASSERT_EQ(ctx.labels.entries.size(), 2u);
    EXPECT_EQ(address_of("TBL"), 0x1000);
    EXPECT_EQ(address_of("Txt"), 0x4000);
    std::string comment;
    label_comment_of(ctx.labels, "TBL", comment);
    EXPECT_EQ(comment, "table");
    EXPECT_FALSE(defined("FOO"));
}

// An area from 0 to 0xFFFF covers all 65536 addresses; its length must not
// wrap to an empty area.
TEST_F(SymbolFileTest, AreaOverTheWholeAddressSpace)
{
    const SymbolRead r = read("ALL: SA 0,&HFFFF\n");
    EXPECT_EQ(r.result, 2);
    ASSERT_EQ(ctx.labels.areas.size(), 1u);
    EXPECT_EQ(ctx.labels.areas[0].length, 65536u);
    DataArea area;
    EXPECT_EQ(find_data_area(ctx.labels, 0x0000, area), 0);
    EXPECT_EQ(find_data_area(ctx.labels, 0xFFFF, area), 0);
}

TEST_F(SymbolFileTest, LabelledAreaInsideAnotherIsRefusedWithoutItsLabel)
{
    const SymbolRead r = read("SA &H100,&H1FF\nTAB2: SA &H150\n");
    EXPECT_EQ(r.result, 31);
    EXPECT_EQ(r.console, report(31, "SA Address Already Defined", "TAB2: SA &H150"));
    EXPECT_FALSE(defined("TAB2"));
    EXPECT_EQ(ctx.labels.areas.size(), 1u);
}

TEST_F(SymbolFileTest, BadLabelStopsBeforeTheAreaIsAdded)
{
    EXPECT_EQ(read("1X: SAW 10\n").result, 17);
    EXPECT_TRUE(ctx.labels.areas.empty());
}

TEST_F(SymbolFileTest, DataAreaWithTakenLabelNameStopsAfterAddingTheArea)
{
    const SymbolRead r = read("T: EQU 1\nT: SAW 10\n");
    EXPECT_EQ(r.result, 16);
    EXPECT_EQ(ctx.labels.areas.size(), 1u);
    EXPECT_EQ(address_of("T"), 1);
}

TEST_F(SymbolFileTest, ConditionalParts)
{
    const SymbolRead r = read(
        "#IF 0\nX: EQU 1\n#ELSE\nX: EQU 2\n#ENDIF\n"
        // a false #IF inside a false part stays skipped through its #ELSE
        "#if 0\n#IF 0\nY: EQU 1\n#ELSE\nY: EQU 2\n#ENDIF\n#else\nZ: EQU X\n#endif\n"
        // a second #ELSE inverts again
        "#IF 1\nW: EQU 1\n#ELSE\nV: EQU 1\n#ELSE\nU: EQU 1\n#ENDIF\n"
        // skipped lines are not checked
        "#IF X-2\n1BAD: NOP\nSA 1,0\n#ENDIF\n"
        // an open #IF at the end is no error; lines after a false one are skipped
        "#IF X=2\nT: EQU 5\n#IF 0\nS: EQU 5\n");
    EXPECT_EQ(r.result, 2);
    EXPECT_EQ(r.console, "");
    EXPECT_EQ(address_of("X"), 2);
    EXPECT_FALSE(defined("Y"));
    EXPECT_EQ(address_of("Z"), 2);
    EXPECT_TRUE(defined("W"));
    EXPECT_FALSE(defined("V"));
    EXPECT_TRUE(defined("U"));
    EXPECT_TRUE(defined("T"));
    EXPECT_FALSE(defined("S"));
    EXPECT_TRUE(ctx.labels.areas.empty());
}

TEST_F(SymbolFileTest, NestingStopsAtThe255thOpenIf)
{
    std::string text;
    for (int i = 0; i < 254; ++i) {
        text += "#IF 1\n";
    }
    text += "A: EQU 1\n";
    EXPECT_EQ(read(text).result, 2);
    EXPECT_TRUE(defined("A"));
    EXPECT_EQ(ctx.conditions.depth, 254);

    console.str("");
    const SymbolRead r = read("#IF 1\n#IF 1\n");
    EXPECT_EQ(r.result, 29);
    EXPECT_EQ(r.console, report(29, "Illegal [#if] - [#endif]", "#IF 1"));

    // Further reading with the stack full stays in bounds.
    console.str("");
    EXPECT_EQ(read("#IF 1\n").result, 29);
}

TEST_F(SymbolFileTest, OverlongLinesAndGarbage)
{
    // 255 characters and a line feed are one line.
    EXPECT_EQ(read(";" + std::string(254, 'x') + "\n").result, 2);

    // 256 characters without a line feed stop with 5 and show what was read.
    const std::string long_line = ";" + std::string(255, 'y');
    SymbolRead r = read(long_line + "\n");
    EXPECT_EQ(r.result, 5);
    EXPECT_EQ(r.console, report(5, "Line Length is Too Long", long_line));

    console.str("");
    EXPECT_EQ(read(";" + std::string(256, 'z') + "\n").result, 5);

    // Binary garbage never reads or writes out of bounds.
    std::mt19937 random(61700);
    for (int round = 0; round < 300; ++round) {
        RunContext fresh{console};
        reset_label_store(fresh.labels);
        std::string junk(random() % 600, '\0');
        for (char& c : junk) {
            const char alphabet[] = ":;, \t\n#IFELSENDQUAW&H()!.<>=+-*/%0123456789XYZ";
            c = random() % 2 ? static_cast<char>(random()) : alphabet[random() % (sizeof alphabet - 1)];
        }
        InputSource source = memory_source(junk);
        const uint16_t result = read_symbol_source(fresh, source);
        EXPECT_NE(result, 0);
    }
}

// What the reading leaves out is named on the diagnostics stream, with the
// line: a last line without a line feed, and all lines after a stop.
TEST(SymbolFileWarnings, NameTheLinesThatAreNotRead)
{
    const std::string long_line = ";" + std::string(300, 'x');
    struct Case {
        const char* what;
        std::string text;
        uint64_t read_limit;
        uint16_t result;
        bool b_read;          // the label B was added
        const char* warning;  // after "hd61dis: warning: symbol.h:"
    };
    const Case cases[] = {
        {"whole file", "A: EQU 1\nB: EQU 2\n", kSourceReadLimit, 2, true, ""},
        {"no line feed at the end", "A: EQU 1\n\nB: EQU 2", kSourceReadLimit, 2, false,
         "3: the last line is not read: it does not end with a line feed"},
        {"Ctrl-Z before the line feed", "A: EQU 1\nB: EQU 2\x1A\nC: EQU 3\n", kSourceReadLimit, 2, false,
         "2: the last line is not read: it does not end with a line feed"},
        {"Ctrl-Z at a line start", "A: EQU 1\n\x1A" "B: EQU 2\n", kSourceReadLimit, 2, false, ""},
        {"error", "A: EQU 1\r\nA: EQU 2\r\nB: EQU 3\r\n", kSourceReadLimit, 16, false,
         "2: reading stopped at this error; later lines are not read"},
        {"error on the last line", "A: EQU 1\nA: EQU 2\n", kSourceReadLimit, 16, false,
         "2: reading stopped at this error; later lines are not read"},
        {"line too long", "A: EQU 1\n\n" + long_line + "\nB: EQU 2\n", kSourceReadLimit, 5, false,
         "3: reading stopped at this error; later lines are not read"},
        {"up to the read limit", "A: EQU 1\nB: EQU 2\n", 18, 2, true, ""},
        {"past the read limit", "A: EQU 1\nB: EQU 2\n", 17, 2, false,
         "2: reading stopped after 17 bytes, the most that is read; this line and later ones are not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream console;
        std::ostringstream diagnostics;
        RunContext ctx(console, diagnostics);
        reset_label_store(ctx.labels);
        InputSource source = memory_source(c.text);
        source.read_limit = c.read_limit;
        EXPECT_EQ(read_symbol_source(ctx, source), c.result);
        const std::string warning(c.warning);
        EXPECT_EQ(diagnostics.str(), warning.empty() ? "" : "hd61dis: warning: symbol.h:" + warning + "\n");
        uint16_t address = 0;
        EXPECT_EQ(label_address_of(ctx.labels, "A", address), 0);
        EXPECT_EQ(label_address_of(ctx.labels, "B", address) == 0, c.b_read);
    }
}

struct SplitCase {
    const char* line;
    uint16_t result;
    const char* label;
    const char* fields[4];
    const char* comment;
};

TEST(SplitSymbolLine, FieldsLabelAndComment)
{
    const SplitCase cases[] = {
        {"BUF: EQU &H7000 ;work area", 0, "BUF", {"EQU", "&H7000", "", ""}, "work area"},
        {"buf:equ 1 + 2", 0, "buf", {"equ", "1+2", "", ""}, ""},
        {"  SAW\t1 , 2 ,3", 0, "", {"SAW", "1", "2", "3"}, ""},
        {",,SA ,5", 0, "", {"SA", "5", "", ""}, ""},
        {"SAB 100,,2", 0, "", {"SAB", "100", "2", ""}, ""},
        {"A B C D E;c", 0, "", {"A", "BCDE", "", ""}, "c"},
        {"A,B,C,D,E", 0, "", {"A", "B", "C", "D"}, ""},
        {"A,B,C,D;c", 0, "", {"A", "B", "C", "D"}, "c"},
        {"X:", 0, "X", {"", "", "", ""}, ""},
        {"ABCDEFGH: EQU 1", 0, "ABCDEFGH", {"EQU", "1", "", ""}, ""},
        {"ABCDEFGHI: EQU 1", 7, "", {"", "", "", ""}, ""},
        {"A:B:", 16, "A", {"", "", "", ""}, ""},
        {"A: EQU 1:", 12, "A", {"EQU", "1", "", ""}, ""},
        {"A : EQU", 12, "", {"A", "", "", ""}, ""},
        {"EQU X:", 12, "", {"EQU", "X", "", ""}, ""},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.line);
        ListLine record;
        EXPECT_EQ(split_symbol_line(c.line, record), c.result);
        if (c.result != 0) {
            continue;
        }
        EXPECT_EQ(record.label, c.label);
        for (int f = 0; f < 4; ++f) {
            EXPECT_EQ(record.operand[f], c.fields[f]) << f;
        }
        EXPECT_EQ(record.operand[4], "");
        EXPECT_EQ(record.comment, c.comment);
    }
}

TEST(SplitSymbolLine, LengthLimits)
{
    ListLine record;
    EXPECT_EQ(split_symbol_line("EQU " + std::string(31, '1'), record), 0);
    EXPECT_EQ(record.operand[1].size(), 31u);

    const uint16_t limits[] = {6, 6, 6};
    const std::string long_fields[] = {std::string(32, 'A'), "EQU " + std::string(32, '1'),
                                       std::string(40, 'L') + ":"};
    for (size_t i = 0; i < 3; ++i) {
        ListLine r;
        EXPECT_EQ(split_symbol_line(long_fields[i], r), limits[i]) << i;
    }

    ListLine with_comment;
    EXPECT_EQ(split_symbol_line(";" + std::string(100, 'c'), with_comment), 0);
    EXPECT_EQ(with_comment.comment, std::string(79, 'c'));
}

TEST(FindDirective, Table)
{
    EXPECT_EQ(find_directive("#IF"), 0);
    EXPECT_EQ(find_directive("#ELSE"), 1);
    EXPECT_EQ(find_directive("#ENDIF"), 2);
    EXPECT_EQ(find_directive("#if"), 22);
    EXPECT_EQ(find_directive("#IFDEF"), 22);
    EXPECT_EQ(find_directive(""), 22);
}

// The file in the current folder: found, missing, or a folder.
class CurrentFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        ASSERT_EQ(chdir(folder.path().c_str()), 0);
    }
    void TearDown() override { ASSERT_EQ(chdir(previous), 0); }

    TempFolder folder;
    char previous[4096] = {};
    std::ostringstream console;
    RunContext ctx{console};
};

TEST_F(CurrentFolder, ReadsSymbolHAndAnnouncesIt)
{
    folder.write("symbol.h", "A: EQU 1\nA: EQU 2\n");
    EXPECT_EQ(read_symbol_file(ctx), 16);
    EXPECT_EQ(console.str(),
              "Read Symbol file.\nERROR CODE:016 LABEL Already Defined\n A: EQU 2\n");
}

TEST_F(CurrentFolder, MissingFileOrFolderIsSilent)
{
    EXPECT_EQ(read_symbol_file(ctx), 0);
    ASSERT_EQ(mkdir("symbol.h", 0755), 0);
    EXPECT_EQ(read_symbol_file(ctx), 0);
    EXPECT_EQ(console.str(), "");
}

}  // namespace
