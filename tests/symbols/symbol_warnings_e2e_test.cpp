// What the symbol file holds that is not read, and the "0x" numbers it
// takes, through the real binary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e_support.h"

namespace {

const std::string kThreeReturns("\xF7\xF7\xF7", 3);

struct UnreadCase {
    const char* symbols;
    const char* errors;
};

// Each line that is neither a name, a data area nor a directive gets one
// warning that quotes it; the run goes on, and "--strict" fails it. Lines
// in a false #IF part are skipped by design, without a word.
TEST(SymbolWarningsEndToEnd, LinesThatAreNotReadAreNamed)
{
    const std::string not_a_name = ": not read, as a name needs a colon after it (NAME: EQU value): ";
    const std::string neither = ": not read, as it is neither a name, a data area nor a directive: ";
    const UnreadCase cases[] = {
        {"PRINT EQU &H7012\r\n", "PRINT EQU &H7012"},
        {"LOOP   equ &H7003 ; the loop\r\n", "LOOP   equ &H7003 ; the loop"},
        {"FOO BAR\r\n", "FOO BAR"},
        {"  EQU 5\r\n", "EQU 5"},
        {"FOO: SAVE 1\r\n", "FOO: SAVE 1"},
    };
    const char* reasons[] = {not_a_name.c_str(), not_a_name.c_str(), neither.c_str(),
                             ": an EQU without a name is not read: ", neither.c_str()};
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].symbols);
        TempFolder folder;
        folder.write("s.bin", kThreeReturns);
        folder.write("symbol.h", std::string("A: EQU &H7001\r\n") + cases[k].symbols);
        const std::string warning =
            "hd61dis: warning: symbol.h:2" + std::string(reasons[k]) + cases[k].errors + "\n";
        ToolRun run = folder.run({"s.bin", "/adr", "0x7000", "-q"});
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.errors, warning);
        EXPECT_NE(folder.read("s.lst").find("A:"), std::string::npos);
        run = folder.run({"s.bin", "/adr", "0x7000", "-q", "--strict", "-o", "strict.lst"});
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.errors, warning + "hd61dis: --strict: 1 warning; no output is written\n");
        EXPECT_FALSE(folder.exists("strict.lst"));
    }
    TempFolder folder;
    folder.write("s.bin", kThreeReturns);
    folder.write("symbol.h", "#IF 0\r\nPRINT EQU &H7012\r\nFOO BAR\r\n#ENDIF\r\n; note\r\n\r\n \t\r\n");
    const ToolRun quiet = folder.run({"s.bin", "/adr", "0x7000", "-q"});
    EXPECT_EQ(quiet.exit_status, 0);
    EXPECT_EQ(quiet.errors, "");
}

// "0x" and "0X" are hexadecimal in the symbol file as on the command line;
// 0x10000 is refused as &H10000 is.
TEST(SymbolWarningsEndToEnd, HexadecimalWithZeroX)
{
    TempFolder folder;
    folder.write("s.bin", kThreeReturns);
    folder.write("symbol.h", "PRINT: EQU 0x7001\r\nTAIL: EQU 0X7000+2\r\n");
    ASSERT_EQ(folder.run({"s.bin", "/adr", "0x7000", "-q"}).exit_status, 0);
    folder.write("amp.h", "PRINT: EQU &H7001\r\nTAIL: EQU &H7000+2\r\n");
    ASSERT_EQ(folder.run({"s.bin", "/adr", "0x7000", "-q", "--symbols", "amp.h", "-o", "amp.lst"})
                  .exit_status, 0);
    const std::string listing = folder.read("s.lst");
    EXPECT_NE(listing.find("PRINT:"), std::string::npos);
    EXPECT_EQ(listing.substr(listing.find('\n')), folder.read("amp.lst").substr(listing.find('\n')));

    for (const char* number : {"0x10000", "&H10000"}) {
        folder.write("symbol.h", std::string("BIG: EQU ") + number + "\r\n");
        const ToolRun run = folder.run({"s.bin", "/adr", "0x7000"});
        EXPECT_NE(run.console.find("ERROR CODE:017 LABEL Type Mismatch\n BIG: EQU " +
                                   std::string(number) + "\n"),
                  std::string::npos) << number;
        EXPECT_EQ(run.errors, "hd61dis: symbol.h:1: ERROR CODE:017 LABEL Type Mismatch\n"
                              "hd61dis: warning: symbol.h:1: reading stopped at this error; "
                              "later lines are not read\n") << number;
    }
}

}  // namespace
