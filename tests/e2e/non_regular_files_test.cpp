// Sources and symbol files that are no regular files, through the real
// binary: a FIFO without a writer, a device, a folder. None may block the
// run; a source of that kind is refused, a symbol file counts as none.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "support/e2e_support.h"

namespace {

// Each test builds a fresh temporary folder, runs the tool in it and compares console, standard
// error, exit status and files with what is expected. The first two go through one table of
// special files, in the role of the source and then of symbol.h; the last two cover a symbol file
// without read permission and links to regular files. Where a listing must be unaffected, a second
// folder with plain files supplies the one to compare with.
constexpr unsigned kTimeLimit = 20;  // seconds; a blocked open is killed

// make creates the entry at path and returns false if the system call fails, so a test stops
// before it runs the tool on a missing file.
struct SpecialFile {
    const char* what;
    std::function<bool(const std::string& path)> make;
};

// Opening a FIFO for reading waits for a writer, and none ever comes here. The device is reached
// through a link, since making a device node takes privileges.
const SpecialFile kSpecialFiles[] = {
    {"fifo", [](const std::string& path) { return mkfifo(path.c_str(), 0644) == 0; }},
    {"device", [](const std::string& path) { return symlink("/dev/null", path.c_str()) == 0; }},
    {"folder", [](const std::string& path) { return mkdir(path.c_str(), 0755) == 0; }},
};

TEST(SpecialFiles, SourceThatIsNoRegularFileIsRefused)
{
    for (const SpecialFile& special : kSpecialFiles) {
        SCOPED_TRACE(special.what);
        // The refusal must not depend on the extension, so both a text and a binary name are
        // tried.
        for (const char* source : {"p.txt", "p.bin"}) {
            TempFolder folder;
            ASSERT_TRUE(special.make(folder.file(source)));
            const ToolRun run = folder.run({source, "/adr", "0", "/pj"}, kTimeLimit);
            EXPECT_EQ(run.console, kBanner + "Input : " + source + " \nInvalid File Name.\n");
            EXPECT_EQ(run.errors, "hd61dis: " + std::string(source) + ": not a regular file\n");
            EXPECT_EQ(run.exit_status, 1);
            // Only the special file itself remains: no p.hex is left behind.
            EXPECT_EQ(folder.entries(), std::vector<std::string>{source});
        }
    }
}

TEST(SpecialFiles, SymbolFileThatIsNoRegularFileCountsAsNone)
{
    const std::string image("\x30\x08\x10\xF7", 4);
    TempFolder reference;
    reference.write("t.bin", image);
    ASSERT_EQ(reference.run({"t.bin", "/adr", "&H1000"}).exit_status, 0);

    for (const SpecialFile& special : kSpecialFiles) {
        SCOPED_TRACE(special.what);
        TempFolder folder;
        folder.write("t.bin", image);
        ASSERT_TRUE(special.make(folder.file("symbol.h")));
        const ToolRun run = folder.run({"t.bin", "/adr", "&H1000"}, kTimeLimit);
        // No "Read Symbol file." line appears, unlike in a run that does read symbols.
        EXPECT_EQ(run.console,
                  kBanner + "Input : t.bin \n PASS 1 END \n PASS 2 END\nDISASSEMBLY COMPLETE\n");
        EXPECT_EQ(run.errors, "hd61dis: warning: symbol.h: not a regular file; no symbols are read\n");
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(folder.read("t.lst"), reference.read("t.lst"));
    }
}

TEST(SpecialFiles, UnreadableSymbolFileIsNamedInAWarning)
{
    // Root opens the file despite mode 0, so the warning would not come.
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind root";
    }
    TempFolder folder;
    folder.write("t.bin", std::string("\xF7", 1));
    folder.write("symbol.h", "A: EQU 1\n");
    ASSERT_EQ(chmod(folder.file("symbol.h").c_str(), 0), 0);
    const ToolRun run = folder.run({"t.bin", "/adr", "0"}, kTimeLimit);
    EXPECT_EQ(run.console, kBanner + "Input : t.bin \n PASS 1 END \n PASS 2 END\nDISASSEMBLY COMPLETE\n");
    EXPECT_EQ(run.errors,
              "hd61dis: warning: symbol.h: cannot be opened for reading; no symbols are read\n");
    EXPECT_EQ(run.exit_status, 0);
}

// A link to a regular file is read as that file.
TEST(SpecialFiles, LinksToRegularFilesAreFollowed)
{
    TempFolder reference;
    reference.write("p.txt", "0102\r\n");
    reference.write("symbol.h", "ONE: EQU &H1000\n");
    const ToolRun expected = reference.run({"p.txt", "/adr", "&H1000"});
    // This shows that the symbols were read; otherwise two listings without them could match
    // below.
    ASSERT_EQ(expected.console, kBanner + "Read Symbol file.\nInput : p.txt \n PASS 1 END \n PASS 2 END\n"
                                          "DISASSEMBLY COMPLETE\n");

    TempFolder folder;
    // The targets have no extension, so the source's kind and the name p.lst can come only from
    // the link's name.
    folder.write("data", "0102\r\n");
    folder.write("names", "ONE: EQU &H1000\n");
    ASSERT_EQ(symlink("data", folder.file("p.txt").c_str()), 0);
    ASSERT_EQ(symlink("names", folder.file("symbol.h").c_str()), 0);
    const ToolRun run = folder.run({"p.txt", "/adr", "&H1000"}, kTimeLimit);
    EXPECT_EQ(run.console, expected.console);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(folder.read("p.lst"), reference.read("p.lst"));
}

}  // namespace
