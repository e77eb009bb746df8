/*
 * Runs read_symbol_file_in on a temporary folder and compares the returned number, the console
 * text and the diagnostics. What was read ends up in the label store of the shared context, where
 * the tests look for labels and areas.
 */
#include "app/symbol_loading.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "support/e2e_support.h"

namespace {

struct SymbolLoading : ::testing::Test {
    TempFolder folder;
    std::ostringstream console;
    std::ostringstream diagnostics;
    // Must stay below both streams: members are built in order of declaration, and the context is
    // given the two.
    RunContext ctx{console, diagnostics};

    uint16_t read() { return read_symbol_file_in(ctx, folder.path()); }
};

TEST_F(SymbolLoading, AnnouncesTheFileAndReportsTheLineThatStoppedIt)
{
    folder.write("symbol.h", "A: EQU 1\nA: EQU 2\nB: EQU 3\n");
    // The result is the number of the error, 16 as in the console text.
    EXPECT_EQ(read(), 16);
    EXPECT_EQ(console.str(), "Read Symbol file.\nERROR CODE:016 LABEL Already Defined\n A: EQU 2\n");
    EXPECT_EQ(diagnostics.str(),
              "hd61dis: symbol.h:2: ERROR CODE:016 LABEL Already Defined\n"
              "hd61dis: warning: symbol.h:2: reading stopped at this error; later lines are not read\n");
    EXPECT_NE(label_named(ctx.labels, "A"), nullptr);
    EXPECT_EQ(label_named(ctx.labels, "B"), nullptr);
}

TEST_F(SymbolLoading, WholeFileIsReadWithoutReport)
{
    folder.write("symbol.h", "A: EQU 1\nTBL: SAW 16,31\nB: EQU 2");
    EXPECT_EQ(read(), 2);
    EXPECT_EQ(console.str(), "Read Symbol file.\n");
    EXPECT_EQ(diagnostics.str(),
              "hd61dis: warning: symbol.h:3: the last line is not read: it does not end with a line feed\n");
    // A and TBL are the two labels, and TBL's SAW adds the one area; B is lost with its unended
    // line.
    EXPECT_EQ(ctx.labels.entries.size(), 2u);
    EXPECT_EQ(ctx.labels.areas.size(), 1u);
}

TEST_F(SymbolLoading, ALabelWithoutKeywordIsAnOperationTypeMismatch)
{
    folder.write("symbol.h", "FOO:\n");
    EXPECT_EQ(read(), 22);
    EXPECT_EQ(console.str(), "Read Symbol file.\nERROR CODE:022 Operation Type Mismatch\n FOO:\n");
}

TEST_F(SymbolLoading, MissingFileIsSilentAndAFolderIsNamed)
{
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(diagnostics.str(), "");
    ASSERT_EQ(mkdir(folder.file("symbol.h").c_str(), 0755), 0);
    // The folder gives 0 just as the missing file did, so only the diagnostics tell them apart.
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(console.str(), "");
    EXPECT_EQ(diagnostics.str(), "hd61dis: warning: symbol.h: not a regular file; no symbols are read\n");
}

}  // namespace
