/*
 * Feeds symbol text from memory to read_symbols and checks the result code, the line it ended on,
 * the warnings and what reached the LabelStore; the line splitter and the directive lookup are
 * also tested on their own. Code 2 stands for input that ended, or hit the read limit, without an
 * error, and the other codes expected here stop the reading at the faulty line. Whatever was added
 * before a stop stays in the store. Readings made through the fixture share one store within a
 * test, while the table tests take a new store for each row.
 */
#include "symbols/symbol_file.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "symbols/error_messages.h"

namespace {

// GoogleTest builds a new fixture object for each TEST_F, so labels starts empty in each test but
// is kept between several read() calls of one test. A test that reads more than once therefore
// needs different label names, or the later reading stops with 16.
class SymbolFileTest : public ::testing::Test {
protected:
    // The name "symbol.h" passed here is what the warnings begin with, so the expected texts
    // depend on it.
    SymbolReadResult read(const std::string& text)
    {
        InputSource source = memory_source(text);
        return read_symbols(source, labels, "symbol.h");
    }

    // A missing label is recorded as a failure and gives 0xBEEF, an address no test expects, so
    // the caller's comparison fails too instead of reading through a null pointer. EXPECT is used
    // because ASSERT needs a function that returns void.
    uint16_t address_of(const std::string& name)
    {
        const LabelEntry* label = label_named(labels, name);
        EXPECT_NE(label, nullptr) << name;
        return label != nullptr ? label->address : 0xBEEF;
    }

    bool defined(const std::string& name) { return label_named(labels, name) != nullptr; }

    LabelStore labels;
};

// The whole warning list for a reading that has just one warning, for example {"symbol.h:8: the
// last line ..."}; comparing with it also proves that no other warning was given.
std::vector<std::string> warning_at(uint64_t line, const char* what)
{
    return {"symbol.h:" + std::to_string(line) + ": " + what};
}

constexpr const char* kStoppedHere = "reading stopped at this error; later lines are not read";
constexpr const char* kNoLineFeed = "the last line is not read: it does not end with a line feed";

// With no characters at all there is no unfinished last line, so the warning about a missing line
// feed must not appear.
TEST_F(SymbolFileTest, EmptyInputEndsWithTwoAndNoReport)
{
    const SymbolReadResult r = read("");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.line_text, "");
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(r.open_conditionals, 0);
    EXPECT_TRUE(labels.entries.empty());
}

TEST_F(SymbolFileTest, EquLinesNameAddressesWithTheirComments)
{
    const SymbolReadResult r = read(
        "BUF: EQU &H7000 ;work area\r\n"
        "next:equ BUF + 2*8\n"
        "Top: EQU next.H\n"
        "EQU 5\n"
        "   \t \n"
        "; only a comment\n"
        "\n"
        "LAST: EQU 1");
    EXPECT_EQ(r.code, 2);
    ASSERT_EQ(labels.entries.size(), 3u);
    EXPECT_EQ(address_of("BUF"), 0x7000);
    EXPECT_EQ(address_of("next"), 0x7010);
    EXPECT_EQ(address_of("Top"), 0x70);
    EXPECT_EQ(label_named(labels, "BUF")->comment(), "work area");
    // The last line has no line feed and is not processed.
    EXPECT_FALSE(defined("LAST"));
    EXPECT_EQ(r.line_text, "LAST: EQU 1");
    EXPECT_EQ(r.warnings, (std::vector<std::string>{
                              "symbol.h:4: an EQU without a name is not read: EQU 5",
                              warning_at(8, kNoLineFeed).front()}));
}

// Ctrl-Z ends the input even in the middle of the text. B is then a last line without a line feed
// and is dropped like one, and C lies behind the end.
TEST_F(SymbolFileTest, TextBeforeCtrlZIsNotProcessed)
{
    EXPECT_EQ(read("A: EQU 1\nB: EQU 2\x1A\nC: EQU 3\n").code, 2);
    EXPECT_TRUE(defined("A"));
    EXPECT_FALSE(defined("B"));
    EXPECT_FALSE(defined("C"));
}

// One input that must stop the reading. The text has to end with a line feed, because the loop
// below counts line feeds to find the expected line number and cuts the last one off.
struct StopCase {
    const char* text;    // the input; its last line is the one reported
    uint16_t code;
    const char* message;
};

TEST_F(SymbolFileTest, StopsAtTheFirstErrorWithReport)
{
    // The later rows pin the order of checks by giving a line two faults. "#ELSE 1" without an
    // open #IF gives 12 and not 29, so the operands are checked before the nesting; "1X: EQU
    // UNDEF" gives 17, so the label's form is checked before the value. "SAB 100,,2" loses its
    // empty field and reads as 100,2, an end below the start.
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
        // A new store for each row: the first row leaves BUF behind and another leaves an area,
        // which could change the code of a later row.
        LabelStore fresh;
        std::string text(c.text);
        InputSource source = memory_source(text);
        const SymbolReadResult r = read_symbols(source, fresh, "symbol.h");
        EXPECT_EQ(r.code, c.code);
        EXPECT_STREQ(error_message_for(r.code), c.message);
        // Counted before the final line feed is removed, so the count equals the number of the
        // last line, the one that must be reported.
        const auto lines = static_cast<uint64_t>(std::count(text.begin(), text.end(), '\n'));
        text.pop_back();
        // Takes the text after the last remaining line feed. In a row of one line rfind finds
        // nothing and returns npos, and npos + 1 wraps to 0, which gives the whole text; in "BUF:
        // EQU 1\nBUF: EQU 2" it finds 10 and the copy starts at 11.
        EXPECT_EQ(r.line_text, text.substr(text.rfind('\n') + 1));
        EXPECT_EQ(r.line_number, lines);
        EXPECT_EQ(r.warnings, warning_at(lines, kStoppedHere));
    }
}

TEST_F(SymbolFileTest, WhatCameBeforeTheErrorStays)
{
    const SymbolReadResult r = read("A: EQU 1\nSA 10\nB: EQU A+1\nA: EQU 3\nC: EQU 4\n");
    EXPECT_EQ(r.code, 16);
    EXPECT_EQ(r.line_text, "A: EQU 3");
    EXPECT_EQ(address_of("B"), 2);
    EXPECT_EQ(address_of("A"), 1);
    EXPECT_FALSE(defined("C"));
    EXPECT_EQ(labels.areas.size(), 1u);
}

// A keyword of SA and one more letter picks the kind, and an unknown letter as in SAX falls back
// to Bytes. SAVE is longer and is passed over with a warning, and its label FOO is not added,
// whereas "FOO: NOP" stops the reading with 22.
TEST_F(SymbolFileTest, DataAreaLines)
{
    const SymbolReadResult r = read(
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
    EXPECT_EQ(r.code, 2);
    const std::string unread = ": not read, as it is neither a name, a data area nor a directive: ";
    EXPECT_EQ(r.warnings, (std::vector<std::string>{"symbol.h:8" + unread + "FOO: SAVE 1",
                                                    "symbol.h:9" + unread + "SAVE 2"}));
    struct Expected {
        DataAreaKind kind;
        uint16_t start;
        uint32_t length;
        uint16_t element_size;
    };
    // Areas are listed in the order read, not by address. The end operand is inclusive: &H100F -
    // &H1000 + 1 = 16. Without an end, Words covers 2 bytes and the other kinds 1, and a missing
    // third operand leaves element_size at 0. The last line runs from 3 to 12, so 10 bytes, and is
    // accepted although it encloses the earlier area at 5; what is refused elsewhere is an area
    // that starts inside another.
    const Expected expected[] = {
        {DataAreaKind::Words, 0x1000, 16, 4}, {DataAreaKind::Words, 0x2000, 2, 0},
        {DataAreaKind::Bits, 0x3000, 8, 0},   {DataAreaKind::String, 0x4000, 4, 0},
        {DataAreaKind::Bytes, 0x5000, 1, 0},  {DataAreaKind::Bytes, 0x6000, 1, 0},
        {DataAreaKind::Bytes, 5, 1, 0},       {DataAreaKind::Bytes, 3, 10, 0},
    };
    // ASSERT rather than EXPECT, since the loop below indexes areas by the expected count.
    ASSERT_EQ(labels.areas.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(labels.areas[i].kind, expected[i].kind);
        EXPECT_EQ(labels.areas[i].start, expected[i].start);
        EXPECT_EQ(labels.areas[i].length, expected[i].length);
        EXPECT_EQ(labels.areas[i].element_size, expected[i].element_size);
    }
    ASSERT_EQ(labels.entries.size(), 2u);
    EXPECT_EQ(address_of("TBL"), 0x1000);
    EXPECT_EQ(address_of("Txt"), 0x4000);
    EXPECT_EQ(label_named(labels, "TBL")->comment(), "table");
    EXPECT_FALSE(defined("FOO"));
}

// An area from 0 to 0xFFFF covers all 65536 addresses; its length must not
// wrap to an empty area.
TEST_F(SymbolFileTest, AreaOverTheWholeAddressSpace)
{
    EXPECT_EQ(read("ALL: SA 0,&HFFFF\n").code, 2);
    ASSERT_EQ(labels.areas.size(), 1u);
    EXPECT_EQ(labels.areas[0].length, 65536u);
    // Both ends are looked up because start + length is 65536 here: cut to 16 bits it would be 0,
    // and a range test against it would find nothing.
    EXPECT_NE(data_area_at(labels, 0x0000), nullptr);
    EXPECT_NE(data_area_at(labels, 0xFFFF), nullptr);
}

// &H150 lies inside &H100-&H1FF, so adding the area fails with 31. The label is only added after
// its area, hence TAB2 must stay undefined.
TEST_F(SymbolFileTest, LabelledAreaInsideAnotherIsRefusedWithoutItsLabel)
{
    const SymbolReadResult r = read("SA &H100,&H1FF\nTAB2: SA &H150\n");
    EXPECT_EQ(r.code, 31);
    EXPECT_EQ(r.line_text, "TAB2: SA &H150");
    EXPECT_FALSE(defined("TAB2"));
    EXPECT_EQ(labels.areas.size(), 1u);
}

// The form of the label is checked before the area is added, so a malformed name leaves the store
// untouched.
TEST_F(SymbolFileTest, BadLabelStopsBeforeTheAreaIsAdded)
{
    EXPECT_EQ(read("1X: SAW 10\n").code, 17);
    EXPECT_TRUE(labels.areas.empty());
}

// A well-formed name that is already taken is only noticed when the label is added, after the
// area. The code is 16, yet the new area remains and T keeps its old address 1. Together with the
// two tests above this fixes the order: label form, area, label.
TEST_F(SymbolFileTest, DataAreaWithTakenLabelNameStopsAfterAddingTheArea)
{
    EXPECT_EQ(read("T: EQU 1\nT: SAW 10\n").code, 16);
    EXPECT_EQ(labels.areas.size(), 1u);
    EXPECT_EQ(address_of("T"), 1);
}

// One reading in which each block builds on the X of the first. #IF 0 skips X = 1 and its #ELSE
// gives X = 2, so Z is 2, X-2 is 0 and counts as false, and X=2 is a comparison that holds. Two
// #IF are still open at the end, the true one around T and the false one around S.
TEST_F(SymbolFileTest, ConditionalParts)
{
    const SymbolReadResult r = read(
        "#IF 0\nX: EQU 1\n#ELSE\nX: EQU 2\n#ENDIF\n"
        // a false #IF inside a false part stays skipped through its #ELSE
        "#if 0\n#IF 0\nY: EQU 1\n#ELSE\nY: EQU 2\n#ENDIF\n#else\nZ: EQU X\n#endif\n"
        // a second #ELSE inverts again
        "#IF 1\nW: EQU 1\n#ELSE\nV: EQU 1\n#ELSE\nU: EQU 1\n#ENDIF\n"
        // skipped lines are not checked
        "#IF X-2\n1BAD: NOP\nSA 1,0\n#ENDIF\n"
        // an open #IF at the end is no error; lines after a false one are skipped
        "#IF X=2\nT: EQU 5\n#IF 0\nS: EQU 5\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(r.open_conditionals, 2);
    EXPECT_EQ(address_of("X"), 2);
    EXPECT_FALSE(defined("Y"));
    EXPECT_EQ(address_of("Z"), 2);
    EXPECT_TRUE(defined("W"));
    EXPECT_FALSE(defined("V"));
    EXPECT_TRUE(defined("U"));
    EXPECT_TRUE(defined("T"));
    EXPECT_FALSE(defined("S"));
    EXPECT_TRUE(labels.areas.empty());
}

// 254 open conditionals fit and the 255th stops with 29. The three readings share the fixture's
// store, so they use the separate names A, B, C and D.
TEST_F(SymbolFileTest, NestingStopsAtThe255thOpenIf)
{
    std::string text;
    for (int i = 0; i < 254; ++i) {
        text += "#IF 1\n";
    }
    SymbolReadResult r = read(text + "A: EQU 1\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(defined("A"));
    EXPECT_EQ(r.open_conditionals, 254);

    r = read(text + "#if 1\nB: EQU 1\n");
    EXPECT_EQ(r.code, 29);
    // The line is reported as written, in lower case, although the directive was recognised.
    EXPECT_EQ(r.line_text, "#if 1");
    EXPECT_EQ(r.line_number, 255u);
    EXPECT_FALSE(defined("B"));

    // Closing one makes room for the next.
    r = read(text + "#ENDIF\n#IF 0\nC: EQU 1\n#ENDIF\nD: EQU 1\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_FALSE(defined("C"));
    EXPECT_TRUE(defined("D"));
}

// The #IF state belongs to one reading: an unclosed false part skips
// nothing of the next reading into the same store.
TEST_F(SymbolFileTest, EachReadingStartsWithNoOpenConditional)
{
    // The #IF 1 inside the false part counts as open too, which makes two.
    EXPECT_EQ(read("#IF 0\n#IF 1\n").open_conditionals, 2);
    // Were the false #IF still open, X would be skipped and this #ELSE accepted; instead X is
    // defined and #ELSE stops with 29 for want of an #IF.
    const SymbolReadResult r = read("X: EQU 1\n#ELSE\n");
    EXPECT_EQ(r.code, 29);
    EXPECT_TRUE(defined("X"));
}

TEST_F(SymbolFileTest, OverlongLinesAndGarbage)
{
    // 255 characters and a line feed are one line.
    EXPECT_EQ(read(";" + std::string(254, 'x') + "\n").code, 2);

    // 256 characters without a line feed stop with 5 and show what was read.
    const std::string long_line = ";" + std::string(255, 'y');
    // The 256th character is already too many, whatever follows it, so the line feed behind it
    // does not help. The reported text is exactly the 256 characters taken up to that point.
    const SymbolReadResult r = read(long_line + "\n");
    EXPECT_EQ(r.code, 5);
    EXPECT_EQ(r.line_text, long_line);

    EXPECT_EQ(read(";" + std::string(256, 'z') + "\n").code, 5);

    // Binary garbage never reads or writes out of bounds.
    std::mt19937 random(61700);
    // The fixed seed repeats the same 300 inputs in each run. Lengths go from 0 to 599, so some
    // inputs can exceed the line limit, and about half of the characters come from the alphabet of
    // the syntax, which lets lines get past the splitter into the deeper checks.
    for (int round = 0; round < 300; ++round) {
        LabelStore fresh;
        std::string junk(random() % 600, '\0');
        for (char& c : junk) {
            const char alphabet[] = ":;, \t\n#IFELSENDQUAW&H()!.<>=+-*/%0123456789XYZ";
            // sizeof counts the closing zero of the string, so 1 is taken off to draw from the
            // visible characters only.
            c = random() % 2 ? static_cast<char>(random()) : alphabet[random() % (sizeof alphabet - 1)];
        }
        InputSource source = memory_source(junk);
        const SymbolReadResult result = read_symbols(source, fresh, "symbol.h");
        // Each reading ends with a nonzero code, 2 at the least eventful; 0 would mean it returned
        // without saying why.
        EXPECT_NE(result.code, 0);
        // One warning at most for where the reading ended, after those of
        // the lines passed over.
        ASSERT_LE(result.lines_passed_over, result.warnings.size());
        // The ASSERT before this keeps the unsigned subtraction from wrapping to a huge number.
        EXPECT_LE(result.warnings.size() - result.lines_passed_over, 1u);
    }
}

// What the reading leaves out is named in a warning, with the source's
// name and the line: a last line without a line feed, and all lines after a stop.
TEST(SymbolFileWarnings, NameTheLinesThatAreNotRead)
{
    const std::string long_line = ";" + std::string(300, 'x');
    struct Case {
        const char* what;
        std::string text;
        // In bytes, and put into the source after it is made, so a row can place the limit exactly
        // at or before a line feed.
        uint64_t read_limit;
        uint16_t result;
        bool b_read;          // the label B was added
        const char* warning;  // after "symbol.h:"
    };
    // "A: EQU 1\nB: EQU 2\n" has 9 + 9 = 18 bytes. A limit of 18 reads it all; 17 cuts off the
    // last line feed, so B is dropped, and the warning names the limit instead of a missing line
    // feed. Ctrl-Z at a line start leaves no unfinished line and so no warning. Its literal is
    // split after \x1A because the B that follows is a hexadecimal digit and would join the
    // escape.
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
        LabelStore labels;
        InputSource source = memory_source(c.text);
        source.read_limit = c.read_limit;
        const SymbolReadResult r = read_symbols(source, labels, "symbol.h");
        EXPECT_EQ(r.code, c.result);
        const std::string warning(c.warning);
        EXPECT_EQ(r.warnings, warning.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{"symbol.h:" + warning});
        // In each row A comes before the place where the reading ends, so it must be there
        // whatever the code.
        EXPECT_NE(label_named(labels, "A"), nullptr);
        EXPECT_EQ(label_named(labels, "B") != nullptr, c.b_read);
    }
}

// fields[0] is the keyword and fields[1] to fields[3] are the operands. For a nonzero result only
// the code is compared, so the other members then serve as illustration.
struct SplitCase {
    const char* line;
    uint16_t result;
    const char* label;
    const char* fields[4];
    const char* comment;
};

TEST(SplitSymbolLine, FieldsLabelAndComment)
{
    // The first blank after the keyword ends it, and later blanks vanish, so "A B C D E" gives A
    // and BCDE. Empty fields between commas are dropped and the rest move up, and a fifth field is
    // ignored without an error. A colon ends the label only directly after the first word: a
    // second one straight after gives 16, and one after the keyword has begun gives 12.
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
        SymbolLine record;
        EXPECT_EQ(split_symbol_line(c.line, record), c.result);
        if (c.result != 0) {
            continue;
        }
        EXPECT_EQ(record.label, c.label);
        EXPECT_EQ(record.keyword, c.fields[0]);
        for (int f = 1; f < 4; ++f) {
            EXPECT_EQ(record.operands[f - 1], c.fields[f]) << f;
        }
        EXPECT_EQ(record.comment, c.comment);
    }
}

TEST(SplitSymbolLine, LengthLimits)
{
    SymbolLine record;
    EXPECT_EQ(split_symbol_line("EQU " + std::string(31, '1'), record), 0);
    EXPECT_EQ(record.operands[0].size(), 31u);

    // A field holds 31 characters and the 32nd gives 6. The 40 letters before a colon also give 6,
    // not the 7 of a nine-letter label, because the field overflows before the colon is reached.
    const uint16_t limits[] = {6, 6, 6};
    const std::string long_fields[] = {std::string(32, 'A'), "EQU " + std::string(32, '1'),
                                       std::string(40, 'L') + ":"};
    for (size_t i = 0; i < 3; ++i) {
        SymbolLine r;
        EXPECT_EQ(split_symbol_line(long_fields[i], r), limits[i]) << i;
    }

    // A comment has no error for its length: it is cut to 79 characters.
    SymbolLine with_comment;
    EXPECT_EQ(split_symbol_line(";" + std::string(100, 'c'), with_comment), 0);
    EXPECT_EQ(with_comment.comment, std::string(79, 'c'));
}

// The lookup matches upper case and whole words only. The reader accepts "#if" all the same, so
// the keyword has to be put into upper case before it gets here. An empty keyword, as a line with
// only a label has, is no directive.
TEST(FindDirective, Table)
{
    EXPECT_EQ(find_directive("#IF"), kDirectiveIf);
    EXPECT_EQ(find_directive("#ELSE"), kDirectiveElse);
    EXPECT_EQ(find_directive("#ENDIF"), kDirectiveEndif);
    EXPECT_EQ(find_directive("#if"), kNoDirective);
    EXPECT_EQ(find_directive("#IFDEF"), kNoDirective);
    EXPECT_EQ(find_directive("EQU"), kNoDirective);
    EXPECT_EQ(find_directive(""), kNoDirective);
}

}  // namespace
