// No output of a run is one of its sources or another of its outputs,
// whatever names lead there (links, "./", "..", standard output, a case
// that the file system ignores); and a device or a pipe named as an output
// is written through, never replaced: through the real binary.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/e2e_support.h"

namespace {

const std::string kSource = "ORG &H7000\r\n; edits\r\nLD $1,2\r\nRTN\r\n";
const std::string kImage("\x42\x01\x02\xF7", 4);
// Eight bytes of bit patterns, drawn as LOGO.bmp with "/img".
const std::string kLogoImage("\x81\x42\x24\x18\x18\x24\x42\x81", 8);

std::string read_fd(int fd)
{
    std::string text;
    char block[4096];
    for (ssize_t got; (got = read(fd, block, sizeof block)) > 0;) text.append(block, got);
    return text;
}

// A run's standard output and error, each in a file of the folder.
struct WiredRun {
    int status;
    std::string out;
    std::string errors;
};

WiredRun run_with_output(const TempFolder& folder, const std::vector<std::string>& args, int out_fd)
{
    const int err = open(folder.file("run.err").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    const int status = wait_tool(start_tool(folder.path(), args, ToolSetup{out_fd, err}), 60);
    close(err);
    WiredRun run{status, "", folder.read("run.err")};
    std::filesystem::remove(folder.file("run.err"));
    return run;
}

struct Clash {
    const char* what;
    std::vector<std::string> args;
    std::string console;
    std::string errors;
};

TEST(SharedFiles, NoOutputIsASourceOfTheRun)
{
    const std::string refused = kBanner + "Input : p.s \nFile Create Error.\n";
    // A disassembly is refused before its final pass.
    const std::string passed = kBanner + "Read Symbol file.\nInput : ";
    const std::string after = " \n PASS 1 END \nFile Create Error.\n";
    const std::vector<Clash> clashes{
        {"-o the source", {"p.s", "--from", "asm", "/nc", "-o", "p.s"}, passed + "p.s" + after,
         "hd61dis: p.s: it is the source file\n"},
        {"the export", {"p.s", "--from", "asm", "/nc", "-o", "q.s", "--export-symbols", "p.s"},
         passed + "p.s" + after, "hd61dis: p.s: it is the source file\n"},
        {"a conversion by another name", {"p.s", "--from", "asm", "/b", "-o", "./p.s"}, refused,
         "hd61dis: ./p.s: it is the source file\n"},
        {"the symbol file", {"t.bin", "/adr", "0x7000", "--export-symbols", "symbol.h"},
         passed + "t.bin" + after, "hd61dis: symbol.h: it is the source file\n"},
    };
    for (const Clash& clash : clashes) {
        SCOPED_TRACE(clash.what);
        TempFolder folder;
        folder.write("p.s", kSource);
        folder.write("t.bin", kImage);
        folder.write("symbol.h", "A: EQU 1\n");
        const ToolRun run = folder.run(clash.args);
        EXPECT_EQ(run.console, clash.console);
        EXPECT_EQ(run.errors, clash.errors);
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(folder.read("p.s"), kSource);
        EXPECT_EQ(folder.read("symbol.h"), "A: EQU 1\n");
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"p.s", "symbol.h", "t.bin"}));
    }
}

TEST(SharedFiles, ASourceReachedThroughALinkIsKept)
{
    SKIP_ON_WINDOWS_TOOL("symbolic links");
    TempFolder folder;
    folder.write("p.s", kSource);
    ASSERT_EQ(symlink("p.s", folder.file("p.asm").c_str()), 0);
    const ToolRun run = folder.run({"p.asm", "--from", "asm", "/nc", "-q"});
    EXPECT_EQ(run.console, "File Create Error.\n");
    EXPECT_EQ(run.errors, "hd61dis: p.s: it is the source file\n");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(folder.read("p.s"), kSource);
}

// A picture that "#INCBIN" reads is a source too: the run's own picture of
// that name falls back to bit patterns.
TEST(SharedFiles, APictureTheSourceReadsIsKept)
{
    TempFolder folder;
    folder.write("l.bin", kLogoImage);
    folder.write("symbol.h", "LOGO: SAB 0,7\n");
    ASSERT_EQ(folder.run({"l.bin", "/adr", "0", "/nc", "/img", "-q"}).exit_status, 0);
    const std::string logo = folder.read("LOGO.bmp");
    const ToolRun run = folder.run({"l.s", "--from", "asm", "/nc", "/img", "-o", "again.s", "-q"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.console, "Bitmap File [LOGO.bmp] not crated.\n");
    EXPECT_EQ(run.errors, "hd61dis: LOGO.bmp: it is the source file\n");
    EXPECT_EQ(folder.read("LOGO.bmp"), logo);
    EXPECT_EQ(folder.read("again.s").find("#INCBIN"), std::string::npos);
}

TEST(SharedFiles, TwoOutputsOfOneRunAreNeverOneFile)
{
    TempFolder folder;
    folder.write("t.bin", kImage);
    std::filesystem::create_directory(folder.file("sub"));
    for (const std::string export_name : {"./t.lst", "sub/../t.lst"}) {
        SCOPED_TRACE(export_name);
        const ToolRun run =
            folder.run({"t.bin", "/adr", "0x7000", "--export-symbols", export_name, "-q"});
        EXPECT_EQ(run.console, "File Create Error.\n");
        EXPECT_EQ(run.errors, "hd61dis: " + export_name + ": it is also written as t.lst\n");
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"sub", "t.bin"}));
    }
}

// A picture whose name another output of the run has is listed as bit
// patterns, whichever output came first.
TEST(SharedFiles, APictureNeverTakesTheNameOfAnotherOutput)
{
    TempFolder folder;
    folder.write("l.bin", kLogoImage);
    folder.write("symbol.h", "LOGO: SAB 0,7\n");
    ASSERT_EQ(folder.run({"l.bin", "/adr", "0", "-o", "plain.lst"}).exit_status, 0);
    const std::string bit_patterns = folder.read("plain.lst");
    std::filesystem::remove(folder.file("plain.lst"));
    ToolRun run = folder.run({"l.bin", "/adr", "0", "/img", "-o", "LOGO.bmp", "-q"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.console, "Bitmap File [LOGO.bmp] not crated.\n");
    EXPECT_EQ(run.errors, "hd61dis: LOGO.bmp: it is also written as LOGO.bmp\n");
    EXPECT_EQ(folder.read("LOGO.bmp"), bit_patterns);

    std::filesystem::remove(folder.file("LOGO.bmp"));
    run = folder.run({"l.bin", "/adr", "0", "/img", "--export-symbols", "LOGO.bmp", "-q", "-v"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors,
              "hd61dis: reading symbols from symbol.h\nhd61dis: reading l.bin\nhd61dis: LOGO.bmp: "
              "it is also written as LOGO.bmp\nhd61dis: wrote l.lst\nhd61dis: wrote LOGO.bmp\n");
    EXPECT_EQ(folder.read("LOGO.bmp").rfind("; ", 0), 0u);  // the symbol file
}

TEST(SharedFiles, NamesDifferingInCaseAreOneFileOnWindows)
{
    if (!tool_runs_on_windows()) GTEST_SKIP() << "POSIX names keep their case";
    TempFolder folder;
    folder.write("P.S", kSource);
    ToolRun run = folder.run({"P.S", "--from", "asm", "/nc", "-q"});
    EXPECT_EQ(run.console, "File Create Error.\n");
    EXPECT_EQ(run.errors, "hd61dis: P.s: it is the source file\n");
    EXPECT_EQ(folder.read("P.S"), kSource);
    folder.write("t.bin", kImage);
    run = folder.run({"t.bin", "/adr", "0x7000", "--export-symbols", "T.LST", "-q"});
    EXPECT_EQ(run.console, "File Create Error.\n");
    EXPECT_EQ(run.errors, "hd61dis: T.LST: it is also written as t.lst\n");
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"P.S", "t.bin"}));
}

TEST(SharedFiles, StandardOutputIsAnOutputLikeAnyOther)
{
    // Under wine a standard output handed over from the host has no file
    // identity to compare.
    SKIP_ON_WINDOWS_TOOL("standard output opened on a file, under wine");
    const std::string dump(4096, '\x5A');
    const std::vector<std::string> args{"t.dat", "/adr", "0xF000", "/pj", "-o", "-", "-q"};
    for (const int mode : {O_RDWR, O_WRONLY | O_APPEND}) {
        SCOPED_TRACE(mode);
        TempFolder folder;
        folder.write("t.dat", dump);
        const int out = open(folder.file("t.dat").c_str(), mode);
        const WiredRun run = run_with_output(folder, args, out);
        close(out);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors, "File Create Error.\nhd61dis: -: it is the source file\n");
        EXPECT_EQ(folder.read("t.dat"), dump);
    }
    // Standard output on the file that the export is written to.
    TempFolder folder;
    folder.write("t.bin", kImage);
    const int out = open(folder.file("t.sym").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const WiredRun run = run_with_output(
        folder, {"t.bin", "/adr", "0x7000", "-o", "-", "--export-symbols", "t.sym", "-q"}, out);
    close(out);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "File Create Error.\nhd61dis: t.sym: it is also written as standard "
                          "output\n");
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"t.bin", "t.sym"}));
}

TEST(SharedFiles, AClosedStandardOutputIsNoOutput)
{
    TempFolder folder;
    folder.write("t.bin", kImage);
    std::vector<std::string> names{"-"};
    if (!tool_runs_on_windows()) names.push_back("/dev/stdout");
    for (const std::string& name : names) {
        const WiredRun run =
            run_with_output(folder, {"t.bin", "/adr", "0", "/hex", "-o", name}, -1);
        EXPECT_EQ(run.status, 1);
        // With "-o -" the console is standard error; else it is lost.
        const std::string console =
            name == "-" ? kBanner + "Input : t.bin \nFile Create Error.\n" : "";
        EXPECT_EQ(run.errors, console + "hd61dis: " + name + ": standard output is closed\n");
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"t.bin"});
    }
}

// The listing of kImage, as a run writes it to a file.
std::string reference_listing()
{
    TempFolder folder;
    folder.write("t.bin", kImage);
    EXPECT_EQ(folder.run({"t.bin", "/adr", "0x7000", "-q"}).exit_status, 0);
    return folder.read("t.lst");
}

TEST(SharedFiles, DevicesAndPipesAreWrittenThrough)
{
    SKIP_ON_WINDOWS_TOOL("device files and FIFOs");
    const std::string listing = reference_listing();
    TempFolder folder;
    folder.write("t.bin", kImage);
    // The null device and standard output through links of the folder's
    // own, so that nothing outside it can be replaced.
    ASSERT_EQ(symlink("/dev/null", folder.file("null.lst").c_str()), 0);
    ASSERT_EQ(symlink("/dev/stdout", folder.file("console.lst").c_str()), 0);
    ToolRun run = folder.run({"t.bin", "/adr", "0x7000", "-o", "null.lst", "-q"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.console, "");
    run = folder.run({"t.bin", "/adr", "0x7000", "-o", "console.lst", "-q"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.console, listing);
    for (const char* name : {"null.lst", "console.lst"}) {
        EXPECT_TRUE(std::filesystem::is_symlink(folder.file(name))) << name;
    }
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

    // A FIFO gets the listing once it is whole, and stays a FIFO.
    ASSERT_EQ(mkfifo(folder.file("fifo.lst").c_str(), 0644), 0);
    std::string received;
    std::thread reader([&] {
        const int fd = open(folder.file("fifo.lst").c_str(), O_RDONLY);
        received = read_fd(fd);
        close(fd);
    });
    run = folder.run({"t.bin", "/adr", "0x7000", "-o", "fifo.lst", "-q"}, 30);
    reader.join();
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(received, listing);
    EXPECT_TRUE(std::filesystem::is_fifo(folder.file("fifo.lst")));
    // Standard output a pipe, named as a shell's ">(cmd)" names it.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const WiredRun piped =
        run_with_output(folder, {"t.bin", "/adr", "0x7000", "-o", "/dev/fd/1", "-q"}, ends[1]);
    close(ends[1]);
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(read_fd(ends[0]), listing);
    close(ends[0]);
}

// The pictures of an output that is written through go to the current
// folder, as those of "-o -" do, never beside the device (such as /dev).
TEST(SharedFiles, PicturesOfAWrittenThroughOutputGoToTheCurrentFolder)
{
    SKIP_ON_WINDOWS_TOOL("device files");
    TempFolder folder;
    folder.write("l.bin", kLogoImage);
    folder.write("symbol.h", "LOGO: SAB 0,7\n");
    std::filesystem::create_directory(folder.file("sub"));
    ASSERT_EQ(symlink("/dev/null", folder.file("sub/null.lst").c_str()), 0);
    const ToolRun run = folder.run({"l.bin", "/adr", "0", "/img", "-o", "sub/null.lst", "-q"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(folder.exists("LOGO.bmp"));
    EXPECT_FALSE(folder.exists("sub/LOGO.bmp"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("sub/null.lst")));
}

// "--verify" reads such pictures back from where they are held, not from
// an older file of that name beside the device.
TEST(SharedFiles, VerifyReadsThePicturesOfAWrittenThroughSourceWhereTheyAreHeld)
{
    SKIP_ON_WINDOWS_TOOL("device files");
    TempFolder folder;
    folder.write("l.bin", kLogoImage);
    folder.write("symbol.h", "LOGO: SAB 0,7\n");
    std::filesystem::create_directory(folder.file("sub"));
    folder.write("sub/LOGO.bmp", "older");
    ASSERT_EQ(symlink("/dev/null", folder.file("sub/null.s").c_str()), 0);
    const ToolRun run =
        folder.run({"l.bin", "/adr", "0", "/nc", "/img", "--verify", "-o", "sub/null.s", "-q"});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(run.console, "Verified: 8 bytes re-assemble identically.\n");
    EXPECT_EQ(folder.read("sub/LOGO.bmp"), "older");
    EXPECT_TRUE(folder.exists("LOGO.bmp"));
}

// Device nodes made in the folder: a character device (the null device's
// numbers) is written through, a block device refused, unopened. Root
// alone may make them.
TEST(SharedFiles, DeviceNodesKeepTheirKind)
{
    SKIP_ON_WINDOWS_TOOL("device files");
    TempFolder folder;
    folder.write("t.bin", kImage);
    if (mknod(folder.file("null.lst").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        mknod(folder.file("disk.lst").c_str(), S_IFBLK | 0600, makedev(7, 250)) != 0) {
        GTEST_SKIP() << "device nodes cannot be made here";
    }
    ToolRun run = folder.run({"t.bin", "/adr", "0x7000", "-o", "null.lst", "-q"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(std::filesystem::is_character_file(folder.file("null.lst")));
    run = folder.run({"t.bin", "/adr", "0x7000", "-o", "disk.lst", "-q"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.console, "File Create Error.\n");
    EXPECT_EQ(run.errors, "hd61dis: disk.lst: it is a block device\n");
    EXPECT_TRUE(std::filesystem::is_block_file(folder.file("disk.lst")));
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"disk.lst", "null.lst", "t.bin"}));
}

// The Windows devices by their names: nothing of that name is made.
TEST(SharedFiles, WindowsDevicesAreWrittenThrough)
{
    if (!tool_runs_on_windows()) GTEST_SKIP() << "Windows device names";
    TempFolder folder;
    folder.write("t.bin", kImage);
    const ToolRun run = folder.run({"t.bin", "/adr", "0x7000", "-o", "NUL", "-q"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, "");
    // The console is written to where there is one (under wine a run may
    // have none, and the write fails).
    folder.run({"t.bin", "/adr", "0x7000", "-o", "CON", "-q"});
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"t.bin"});
}

}  // namespace
