// Outputs land beside their source, are whole or absent, never replace the
// source, and survive a console that is closed, full or gone, a full disk
// and the signals that end a run: through the real binary.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/e2e_support.h"

namespace {


// LD $28,0 followed by 16 bytes of bit patterns and a RTN.
const std::string kImage = std::string("\x42\x3C\x00", 3) + std::string(8, '\x81') +
                           std::string(8, '\x3C') + std::string("\xF7", 1);
// Two picture areas: PIC at 3, and an unlabelled one at 11 (Img000B.bmp).
const std::string kSymbols = "PIC: SAB 3,10\n SAB 11,18\n";

bool is_temporary(const std::string& name)
{
    return name.rfind(".hd61dis-", 0) == 0;
}

std::vector<std::string> temporaries(const TempFolder& folder, const std::string& sub = "")
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder.file(sub))) {
        const std::string name = entry.path().filename().string();
        if (is_temporary(name)) found.push_back(name);
    }
    return found;
}

// The listing and pictures of a plain run of the fixture, as references.
struct Reference {
    std::string listing;
    std::string pic;
    std::string img;
};

Reference reference_run()
{
    TempFolder folder;
    folder.write("p.bin", kImage);
    folder.write("symbol.h", kSymbols);
    const ToolRun run = folder.run({"p.bin", "/adr", "0", "/img"});
    EXPECT_EQ(run.exit_status, 0);
    return {folder.read("p.lst"), folder.read("PIC.bmp"), folder.read("Img000B.bmp")};
}

TEST(OutputSafety, ExtensionsComeFromTheFileNameOnly)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.file("notes.d"));
    std::filesystem::create_directory(folder.file("x"));
    folder.write("notes.d/prog", kImage);
    folder.write("prog", kImage);
    folder.write("notes.lst", "older");
    folder.write(".hex", "older");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"notes.d/prog", "/adr", "0"}, {"./prog", "/adr", "0", "/pj"},
          {"../x/prog", "/adr", "0", "/pj"}}) {
        const ToolRun run = folder.run(args);
        EXPECT_EQ(run.console, kBanner + "Invalid Source File Name.\n") << args[0];
        EXPECT_EQ(run.exit_status, 1);
    }
    EXPECT_EQ(folder.read("notes.lst"), "older");
    EXPECT_EQ(folder.read(".hex"), "older");
    EXPECT_EQ(folder.entries(),
              (std::vector<std::string>{".hex", "notes.d", "notes.lst", "prog", "x"}));
}

TEST(OutputSafety, EveryOutputGoesBesideItsSource)
{
    const Reference reference = reference_run();
    TempFolder folder;
    std::filesystem::create_directory(folder.file("sub.d"));
    folder.write("sub.d/p.bin", kImage);
    folder.write("symbol.h", kSymbols);
    ToolRun run = folder.run({"sub.d/p.bin", "/adr", "0", "/img"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"sub.d", "symbol.h"}));
    EXPECT_EQ(folder.read("sub.d/PIC.bmp"), reference.pic);
    EXPECT_EQ(folder.read("sub.d/Img000B.bmp"), reference.img);
    // Only the source name in the header differs; the #INCBIN names stay
    // relative to the listing.
    std::string listing = reference.listing;
    for (size_t at = listing.find("[p.bin]"); at != std::string::npos;
         at = listing.find("[p.bin]", at + 1)) {
        listing.replace(at, 7, "[sub.d/p.bin]");
    }
    EXPECT_EQ(folder.read("sub.d/p.lst"), listing);

    run = folder.run({"sub.d/p.bin", "/adr", "0", "/pj"});
    EXPECT_EQ(run.console, kBanner + "Input : sub.d/p.bin \nPJ HEX format File Created.\n");
    EXPECT_TRUE(folder.exists("sub.d/p.hex"));
    EXPECT_FALSE(folder.exists("p.hex"));
}

// A one-bit picture of the fixture, made by the tool itself.
std::string picture_source()
{
    TempFolder folder;
    folder.write("x.bin", kImage);
    EXPECT_EQ(folder.run({"x.bin", "/adr", "0", "/bmp"}).exit_status, 0);
    return folder.read("x.bmp");
}

TEST(OutputSafety, NoOutputReplacesItsSource)
{
    const std::string logo = picture_source();
    TempFolder folder;
    folder.write("LOGO.bmp", logo);
    ASSERT_EQ(symlink("LOGO.bmp", folder.file("LINK.bmp").c_str()), 0);
    folder.write("symbol.h", "LOGO: SAB 0,7\nLINK: SAB 8,15\n");
    const ToolRun run = folder.run({"LOGO.bmp", "/img"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_NE(run.console.find("Bitmap File [LOGO.bmp] not crated.\n"
                               "Bitmap File [LINK.bmp] not crated.\n"),
              std::string::npos);
    EXPECT_EQ(run.errors, "hd61dis: LOGO.bmp: it is the source file\n"
                          "hd61dis: LINK.bmp: it is the source file\n");
    EXPECT_EQ(folder.read("LOGO.bmp"), logo);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("LINK.bmp")));
    const std::string listing = folder.read("LOGO.lst");
    EXPECT_NE(listing.find("LOGO:\t\r\n0000: "), std::string::npos);
    EXPECT_EQ(listing.find("#INCBIN"), std::string::npos);

    // A conversion through a link (symbolic or hard) to its own output name.
    TempFolder other;
    other.write("p.bin", std::string(8192, 'Z'));
    ASSERT_EQ(symlink("p.bin", other.file("p.dat").c_str()), 0);
    ASSERT_EQ(link(other.file("p.bin").c_str(), other.file("q.dat").c_str()), 0);
    ASSERT_EQ(symlink("q.dat", other.file("q.bin").c_str()), 0);
    for (const char* source : {"p.dat", "q.dat"}) {
        const ToolRun convert = other.run({source, "/adr", "0xF000", "/b"});
        EXPECT_EQ(convert.console,
                  kBanner + "Input : " + source + " \nFile Create Error.\n");
        const std::string stem(1, source[0]);
        EXPECT_EQ(convert.errors, "hd61dis: warning: " + std::string(source) +
                                      ": only the first 4096 of its 8192 bytes are read; the "
                                      "other 4096 would lie above &HFFFF\nhd61dis: " +
                                      stem + ".bin: it is the source file\n");
        EXPECT_EQ(convert.exit_status, 1);
    }
    EXPECT_EQ(other.read("p.bin"), std::string(8192, 'Z'));
    EXPECT_TRUE(temporaries(other).empty());
}

TEST(OutputSafety, EveryPictureGetsAFileOfItsOwn)
{
    TempFolder folder;
    folder.write("p.bin", kImage);
    folder.write("symbol.h", "Img0010: SAB 3,10\n SA 11,15\n SAB &H10,&H12\n");
    const ToolRun run = folder.run({"p.bin", "/adr", "0", "/img"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_NE(run.console.find("Bitmap File [Img0010.bmp] not crated.\n"), std::string::npos);
    EXPECT_EQ(run.errors,
              "hd61dis: warning: Img0010.bmp: another picture of this run has that name; the "
              "area at &H0010 is listed as bit patterns\n");
    const std::string listing = folder.read("p.lst");
    EXPECT_NE(listing.find("#INCBIN(Img0010.bmp)"), std::string::npos);
    EXPECT_NE(listing.find("0010: 3C\t\"<\"\t\tDB\t&B00111100\r\n"), std::string::npos);

    // The file holds the first area: the same bytes as a run with it alone.
    TempFolder alone;
    alone.write("p.bin", kImage);
    alone.write("symbol.h", "Img0010: SAB 3,10\n");
    ASSERT_EQ(alone.run({"p.bin", "/adr", "0", "/img"}).exit_status, 0);
    EXPECT_EQ(folder.read("Img0010.bmp"), alone.read("Img0010.bmp"));
}

// An older listing, source file and pictures for the failure rows.
void plant_older_outputs(const TempFolder& folder)
{
    folder.write("p.bin", kImage);
    folder.write("symbol.h", kSymbols);
    for (const char* name : {"p.lst", "PIC.bmp", "Img000B.bmp"}) {
        folder.write(name, "older");
    }
}

TEST(OutputSafety, AFailedRunLeavesEveryOlderFile)
{
    TempFolder folder;
    plant_older_outputs(folder);
    std::filesystem::create_directory(folder.file("p.s"));
    ToolRun run = folder.run({"p.bin", "/adr", "0", "/img", "/nc"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.console.find("DISASSEMBLY COMPLETE\nFile Create Error.\n"), std::string::npos);
    EXPECT_EQ(run.errors, "hd61dis: p.s: Is a directory\n");
    for (const char* name : {"p.lst", "PIC.bmp", "Img000B.bmp"}) {
        EXPECT_EQ(folder.read(name), "older") << name;
    }
    EXPECT_TRUE(temporaries(folder).empty());
}

int start_with_limit(const TempFolder& folder, const std::vector<std::string>& args, long limit,
                     const std::string& console_name, bool size_signal_ignored = true)
{
    const int out = open(folder.file(console_name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(folder.file(console_name + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int pid =
        start_tool(folder.path(), args, ToolSetup{out, err, limit, size_signal_ignored});
    close(out);
    close(err);
    return pid;
}

// The reason a write that passes the file size limit is refused: the
// system's own on Windows, which knows no such limit.
void expect_write_refused(const std::string& errors, const std::string& name)
{
    const std::string start = "hd61dis: " + name + ": ";
    if (!tool_runs_on_windows()) {
        EXPECT_EQ(errors, start + "File too large\n");
        return;
    }
    EXPECT_EQ(errors.rfind(start, 0), 0u) << errors;
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
}

// A run of the fixture with room for its pictures but not for its listing:
// the failed write is reported, and every older file is kept.
void expect_listing_refused(const TempFolder& folder, bool size_signal_ignored)
{
    plant_older_outputs(folder);
    std::filesystem::create_directory(folder.file("console"));
    const int pid = start_with_limit(folder, {"p.bin", "/adr", "0", "/img"}, 200, "console/run",
                                     size_signal_ignored);
    EXPECT_EQ(wait_tool(pid, 30), 1);
    EXPECT_NE(folder.read("console/run").find("DISASSEMBLY COMPLETE\nList File Write Error.\n"),
              std::string::npos);
    expect_write_refused(folder.read("console/run.err"), "p.lst");
    for (const char* name : {"p.lst", "PIC.bmp", "Img000B.bmp"}) {
        EXPECT_EQ(folder.read(name), "older") << name;
    }
    EXPECT_TRUE(temporaries(folder).empty());
}

TEST(OutputSafety, AFullDiskReportsAndKeepsOlderFiles)
{
    TempFolder folder;
    expect_listing_refused(folder, true);

    // A conversion prints no success line for a file it could not write.
    folder.write("p.hex", "older");
    folder.write("p.bin", std::string(1000, '\x55'));
    const int pid = start_with_limit(folder, {"p.bin", "/adr", "0", "/pj"}, 200, "console/convert");
    EXPECT_EQ(wait_tool(pid, 30), 1);
    EXPECT_EQ(folder.read("console/convert"), kBanner + "Input : p.bin \nFile Write Error.\n");
    expect_write_refused(folder.read("console/convert.err"), "p.hex");
    EXPECT_EQ(folder.read("p.hex"), "older");
    EXPECT_TRUE(temporaries(folder).empty());
}

// A shell's file size limit leaves the signal that enforces it at its
// default action, which would end the run with its temporary file left;
// the run reports the failed write instead, as for a full disk.
TEST(OutputSafety, AShellsFileSizeLimitReportsAndKeepsOlderFiles)
{
    SKIP_ON_WINDOWS_TOOL("file size limits");
    TempFolder folder;
    expect_listing_refused(folder, false);
}

// An image of mixed instructions, of a few kilobytes as source.
std::string mixed_image()
{
    std::string image;
    uint32_t state = 61700;
    for (int k = 0; k < 3000; ++k) {
        state = state * 1103515245u + 12345u;
        image += static_cast<char>(state >> 23);
    }
    return image;
}

TEST(OutputSafety, ASourceThatCannotBeWrittenWholeLeavesNothing)
{
    TempFolder folder;
    folder.write("m.bin", mixed_image());
    const std::vector<std::string> args{"m.bin", "/adr", "0", "/nc"};
    ASSERT_EQ(folder.run(args).exit_status, 0);
    const std::string source = folder.read("m.s");
    const std::string org = "\r\nORG\t&H0000\r\n\r\n";
    ASSERT_NE(source.find(org), std::string::npos);
    const size_t header = source.find(org) + org.size();
    const size_t body = source.size() - header;
    ASSERT_GT(body, header);  // the body is held beside the file first
    std::filesystem::create_directory(folder.file("console"));
    // Too small for the body while the pass writes it, and for the file
    // once the body is appended to the header.
    for (const size_t limit : {body - 1, source.size() - 1}) {
        SCOPED_TRACE(limit);
        folder.write("m.s", "older");
        const int pid = start_with_limit(folder, args, static_cast<long>(limit), "console/run");
        EXPECT_EQ(wait_tool(pid, 30), 1);
        EXPECT_NE(folder.read("console/run").find("DISASSEMBLY COMPLETE\nList File Write Error.\n"),
                  std::string::npos);
        expect_write_refused(folder.read("console/run.err"), "m.s");
        EXPECT_EQ(folder.read("m.s"), "older");
        EXPECT_TRUE(temporaries(folder).empty());
    }
    const int pid = start_with_limit(folder, args, static_cast<long>(source.size()), "console/run");
    EXPECT_EQ(wait_tool(pid, 30), 0);
    EXPECT_EQ(folder.read("m.s"), source);
    EXPECT_TRUE(temporaries(folder).empty());
}

// The same listing and pictures whatever happens to the console.
void expect_reference_outputs(const TempFolder& folder, const Reference& reference)
{
    EXPECT_EQ(folder.read("p.lst"), reference.listing);
    EXPECT_EQ(folder.read("PIC.bmp"), reference.pic);
    EXPECT_EQ(folder.read("Img000B.bmp"), reference.img);
    EXPECT_TRUE(temporaries(folder).empty());
}

TEST(OutputSafety, AClosedFullOrVanishedConsoleChangesNoOutput)
{
    const Reference reference = reference_run();
    const std::vector<std::string> args{"p.bin", "/adr", "0", "/img"};
    {
        SCOPED_TRACE("standard output and error closed");
        TempFolder folder;
        plant_older_outputs(folder);
        EXPECT_EQ(wait_tool(start_tool(folder.path(), args, ToolSetup{}), 30), 0);
        expect_reference_outputs(folder, reference);
    }
    {
        SCOPED_TRACE("standard output on /dev/full");
        TempFolder folder;
        plant_older_outputs(folder);
        const int full = open("/dev/full", O_WRONLY);
        ASSERT_GE(full, 0);
        EXPECT_EQ(wait_tool(start_tool(folder.path(), args, ToolSetup{full, full}), 30), 0);
        close(full);
        expect_reference_outputs(folder, reference);
    }
    {
        SCOPED_TRACE("standard output a pipe with no reader");
        TempFolder folder;
        plant_older_outputs(folder);
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        close(ends[0]);
        EXPECT_EQ(wait_tool(start_tool(folder.path(), args, ToolSetup{ends[1], ends[1]}), 30), 0);
        close(ends[1]);
        expect_reference_outputs(folder, reference);
    }
}

// A pipe that holds as much as it can: a write to it blocks.
bool fill_pipe(int ends[2])
{
    if (pipe(ends) != 0) return false;
    const int flags = fcntl(ends[1], F_GETFL);
    fcntl(ends[1], F_SETFL, flags | O_NONBLOCK);
    const std::string block(4096, 'x');
    while (write(ends[1], block.data(), block.size()) > 0) {
    }
    char one = 'x';
    while (write(ends[1], &one, 1) > 0) {
    }
    return fcntl(ends[1], F_SETFL, flags) == 0;
}

// The signals that stop a run, each with the exit status it leaves. Under
// wine, SIGINT reaches a Windows program as Ctrl-C, which ends it with
// STATUS_CONTROL_C_EXIT (0xC000013A, of which the status keeps the low
// byte); SIGTERM and SIGHUP end the program there with no Windows form.
std::vector<std::pair<int, int>> stopping_signals()
{
    if (tool_runs_on_windows()) {
        return {{SIGINT, 0x3A}};
    }
    return {{SIGINT, 128 + SIGINT}, {SIGTERM, 128 + SIGTERM}, {SIGHUP, 128 + SIGHUP}};
}

TEST(OutputSafety, SignalsRemoveTheRunsTemporaryFiles)
{
    for (const auto& [signal_number, exit_status] : stopping_signals()) {
        // A listing is held in its temporary file; a source body in a spill
        // file until the pass is over.
        for (const char* output : {"p.lst", "p.s"}) {
            SCOPED_TRACE(std::to_string(signal_number) + " " + output);
            TempFolder folder;
            plant_older_outputs(folder);
            folder.write("p.s", "older");
            // The second picture cannot be created: its reason goes to standard
            // error, which is full, so the run waits there holding the body
            // and the first picture as temporary files.
            std::filesystem::remove(folder.file("Img000B.bmp"));
            std::filesystem::create_directory(folder.file("Img000B.bmp"));
            int ends[2];
            ASSERT_TRUE(fill_pipe(ends));
            std::vector<std::string> args{"p.bin", "/adr", "0", "/img"};
            if (std::string(output) == "p.s") args.push_back("/nc");
            const int out = open("/dev/null", O_WRONLY);
            const int pid = start_tool(folder.path(), args, ToolSetup{out, ends[1]});
            close(out);
            size_t held = 0;
            for (int tries = 0; tries < 3000 && held < 2; ++tries) {
                held = temporaries(folder).size();
                if (held < 2) usleep(1000);
            }
            EXPECT_EQ(held, 2u);
            kill(pid, signal_number);
            EXPECT_EQ(wait_tool(pid, 30), exit_status);
            close(ends[0]);
            close(ends[1]);
            EXPECT_TRUE(temporaries(folder).empty());
            EXPECT_EQ(folder.read(output), "older");
            EXPECT_EQ(folder.read("PIC.bmp"), "older");
        }
    }
}

TEST(OutputSafety, ReplacedOutputsKeepTheirMode)
{
    SKIP_ON_WINDOWS_TOOL("permission bits");
    TempFolder folder;
    folder.write("p.bin", kImage);
    folder.write("p.lst", "older");
    ASSERT_EQ(chmod(folder.file("p.lst").c_str(), 0640), 0);
    EXPECT_EQ(folder.run({"p.bin", "/adr", "0"}).exit_status, 0);
    struct stat info {};
    ASSERT_EQ(lstat(folder.file("p.lst").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(OutputSafety, LinksInPlaceOfOutputsAreReplaced)
{
    TempFolder folder;
    folder.write("p.bin", kImage);
    folder.write("elsewhere.txt", "not an output");
    ASSERT_EQ(symlink("elsewhere.txt", folder.file("p.hex").c_str()), 0);
    EXPECT_EQ(folder.run({"p.bin", "/adr", "0", "/pj"}).exit_status, 0);
    struct stat info {};
    ASSERT_EQ(lstat(folder.file("p.hex").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(folder.read("elsewhere.txt"), "not an output");
}

TEST(OutputSafety, AnOutputTheUserMayNotWriteIsRefused)
{
    // Windows' read-only attribute binds every user.
    if (geteuid() == 0 && !tool_runs_on_windows()) {
        GTEST_SKIP() << "root may write any file";
    }
    TempFolder folder;
    folder.write("p.bin", kImage);
    folder.write("p.lst", "older");
    ASSERT_EQ(chmod(folder.file("p.lst").c_str(), 0444), 0);
    const std::string before = folder.read("p.lst");
    const ToolRun run = folder.run({"p.bin", "/adr", "0"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.console.find("File Create Error.\n"), std::string::npos);
    EXPECT_EQ(run.errors, "hd61dis: p.lst: Permission denied\n");
    EXPECT_EQ(folder.read("p.lst"), before);
}

TEST(OutputSafety, NamesUpToTheFolderLimitCanBeWritten)
{
    TempFolder folder;
    const std::string stem(251, 'n');
    folder.write(stem + ".bin", kImage);
    const ToolRun run = folder.run({stem + ".bin", "/adr", "0", "/pj"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_TRUE(folder.exists(stem + ".hex"));
}

TEST(OutputSafety, AnExecuteAddressOutsideTheImageIsAWarning)
{
    TempFolder folder;
    folder.write("p.bin", kImage);
    const ToolRun run = folder.run({"p.bin", "/adr", "0x1000", "0x9000", "/pj"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors,
              "hd61dis: warning: p.bin: execute address &H9000 lies outside the image "
              "(&H1000-&H1013); none is used\n");
}

}  // namespace
