// What the assembler says when a source does not assemble, and the "0x"
// numbers it reads, through the real binary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asm/refused_source.h"
#include "support/e2e_support.h"

namespace {

struct Message {
    const char* source;
    std::vector<std::string> switches;
    const char* errors;
};

// The message names what is wrong: the undefined name (not the condition
// before it), how far a relative jump would have to go from the address it
// counts from, and a string left open. Nothing is written.
TEST(AssemblerMessagesEndToEnd, MessagesNameWhatIsWrong)
{
    const Message cases[] = {
        {"ORG &H7000\r\njr nz,LBL7008\r\n", {}, "hd61dis: m.s:2: undefined name LBL7008\n"},
        {"ORG &H7000\r\nJR NZ,LBL7008+2\r\n", {},
         "hd61dis: m.s:2: undefined name LBL7008 in NZ,LBL7008+2\n"},
        {"ORG &H7000\r\nLD $1,$2,JR GONE\r\n", {}, "hd61dis: m.s:2: undefined name GONE\n"},
        {"ORG &H7000\r\nSTART MAIN\r\nRTN\r\n", {}, "hd61dis: m.s:2: undefined name MAIN\n"},
        {"ORG 0\r\nJR FAR\r\nDS 200\r\nFAR: NOP\r\n", {},
         "hd61dis: m.s:2: the jump target FAR (&H00CA) is out of reach: +201 from &H0001, "
         "where the jump is counted from; the limit is -127 to +127\n"},
        {"ORG 200\r\nBACK: NOP\r\nDS 200\r\nJR Z,BACK\r\n", {},
         "hd61dis: m.s:4: the jump target BACK (&H00C8) is out of reach: -202 from &H0192, "
         "where the jump is counted from; the limit is -127 to +127\n"},
        {"ORG 0\r\nLD $1,$2,JR FAR\r\nDS 200\r\nFAR: NOP\r\n", {},
         "hd61dis: m.s:2: the jump target FAR (&H00CC) is out of reach: +201 from &H0003, "
         "where the jump is counted from; the limit is -127 to +127\n"},
        // In the word-wide area the jump counts addresses, each of two bytes.
        {"ORG 0\r\nNOP\r\nJR 130\r\n", {"/w", "&H7FFF"},
         "hd61dis: m.s:3: the jump target 130 (&H0082) is out of reach: +129 from &H0001, "
         "where the jump is counted from; the limit is -127 to +127\n"},
        {"ORG 0\r\nDB \"ABC\r\n", {}, "hd61dis: m.s:2: a string is not closed: \"ABC\n"},
        {"ORG 0\r\nLD $1,'A\r\n", {}, "hd61dis: m.s:2: a string is not closed: $1,'A\n"},
        {"ORG 0\r\nLD $1,(2\r\n", {}, "hd61dis: m.s:2: a '(' is not closed: $1,(2\n"},
        {"ORG 0\r\nLD $1,300\r\n", {}, "hd61dis: m.s:2: no LD instruction takes the operands $1,300\n"},
        {"ORG 0x10000\r\nRTN\r\n", {}, "hd61dis: m.s:1: LABEL Type Mismatch: 0x10000\n"},
        {"ORG &H10000\r\nRTN\r\n", {}, "hd61dis: m.s:1: LABEL Type Mismatch: &H10000\n"},
    };
    for (const Message& c : cases) {
        SCOPED_TRACE(c.source);
        expect_refused_source("m.s", c.source, c.switches, c.errors);
    }
}

// "0x" and "0X" numbers read as the "&H" ones do, in every value.
TEST(AssemblerMessagesEndToEnd, HexadecimalWithZeroX)
{
    TempFolder folder;
    folder.write("x.s", "ORG 0x7000\r\nPRINT: EQU 0X7012\r\nJP PRINT\r\nLD $1,0x2A\r\nDW 0xBEEF\r\n");
    folder.write("h.s", "ORG &H7000\r\nPRINT: EQU &H7012\r\nJP PRINT\r\nLD $1,&H2A\r\nDW &HBEEF\r\n");
    ASSERT_EQ(folder.run({"x.s", "--from", "asm", "/b", "-q"}).exit_status, 0);
    ASSERT_EQ(folder.run({"h.s", "--from", "asm", "/b", "-q"}).exit_status, 0);
    EXPECT_EQ(folder.read("x.bin"), std::string("\x37\x12\x70\x42\x01\x2A\xEF\xBE", 8));
    EXPECT_EQ(folder.read("x.bin"), folder.read("h.bin"));
}

}  // namespace
