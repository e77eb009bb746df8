// Hexadecimal text sources through the real binary: Intel HEX past its end
// record and by its other extensions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e_support.h"

namespace {

std::string console_of(const std::string& source, const std::string& tail)
{
    return kBanner + "Input : " + source + " \n" + tail;
}

// A record after the end record is refused at its line, whether the file
// goes on after its end or is two of the tool's own files joined; what
// the tool itself writes after the end (a Ctrl-Z) and blank lines are not.
TEST(HexSourcesEndToEnd, RecordsAfterTheEndRecordAreRefusedByLine)
{
    TempFolder folder;
    folder.write("ab.hex",
                 ":081000004142434445464748C4\r\n:00000001FF\r\n"
                 ":08100800494A4B4C4D4E4F507C\r\n:00000001FF\r\n");
    ToolRun run = folder.run({"ab.hex", "/b", "-o", "ab.bin"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.console,
              console_of("ab.hex", ":08100800494A4B4C4D4E4F507C\nLine 3:data after the end record\n"));
    EXPECT_EQ(run.errors, "hd61dis: ab.hex:3: data after the end record\n");

    folder.write("a.dat", "ABCDEFGH");
    folder.write("b.dat", "IJKLMNOP");
    ASSERT_EQ(folder.run({"a.dat", "/adr", "&H1000", "/hex", "-q"}).exit_status, 0);
    ASSERT_EQ(folder.run({"b.dat", "/adr", "&H1008", "/hex", "-q"}).exit_status, 0);
    const std::string first = folder.read("a.hex");
    folder.write("joined.hex", first + folder.read("b.hex"));
    run = folder.run({"joined.hex", "/b", "-q"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, "hd61dis: joined.hex:3: data after the end record\n");
    EXPECT_FALSE(folder.exists("ab.bin"));
    EXPECT_FALSE(folder.exists("joined.bin"));

    folder.write("tail.hex", first + "\r\n  \r\n:00000001FF\r\n\x1A");
    run = folder.run({"tail.hex", "/b", "-q"});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(folder.read("tail.bin"), "ABCDEFGH");
}

}  // namespace
