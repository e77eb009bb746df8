// Losses the forms make on purpose, through the real binary: the console
// and the exit status stay as they were, and one warning line on standard
// error says what was left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e_support.h"

namespace {

const std::string kBanner = "HD61700 DISASSEMBLER FOR DOS Rev 0.30\n";

std::string warning(const std::string& text)
{
    return "hd61dis: warning: " + text + "\n";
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
