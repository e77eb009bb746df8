// The bundled example disassembles to the listing committed beside it, so
// the README's tour and `make demo` show what the tool really writes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/e2e_support.h"

TEST(Example, DisassemblesToTheCommittedListing)
{
    // The run works on copies, so its output cannot overwrite the committed listing. The copy
    // keeps the name demo.bin because the listing's name and heading come from it.
    TempFolder folder;
    folder.write("demo.bin", example_file("demo.bin"));
    folder.write("symbol.h", example_file("symbol.h"));
    const ToolRun run = folder.run({"demo.bin", "/adr", "0x7000", "0x7000"});
    EXPECT_EQ(run.exit_status, 0) << run.console;
    // Only the start of the console text is fixed; its second line shows that symbol.h was found
    // without an option.
    EXPECT_EQ(run.console.rfind("HD61700 DISASSEMBLER FOR DOS Rev 0.30\nRead Symbol file.\n", 0), 0u)
        << run.console;
    const std::string expected = example_file("demo.lst");
    // An empty expected text could match an empty output and prove nothing.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(folder.read("demo.lst"), expected);
}

TEST(Example, TracesToTheCommittedTracedListing)
{
    TempFolder folder;
    folder.write("demo.bin", example_file("demo.bin"));
    folder.write("symbol.h", example_file("symbol.h"));
    // "-o" is needed here, as the default name would be demo.lst, that of the plain listing.
    const ToolRun run = folder.run({"demo.bin", "/adr", "0x7000", "0x7000", "--trace",
                                    "--jump-table", "0x701C,0x701F", "--graph", "demo.dot",
                                    "-o", "demo-trace.lst"});
    EXPECT_EQ(run.exit_status, 0) << run.console << run.errors;
    EXPECT_EQ(run.errors, "");
    const std::string expected = example_file("demo-trace.lst");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(folder.read("demo-trace.lst"), expected);
    // This run does not write the picture; the check only makes sure that the committed file holds
    // SVG.
    EXPECT_NE(example_file("demo-calls.svg").find("<svg"), std::string::npos);
}
