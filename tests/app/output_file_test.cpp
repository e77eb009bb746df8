/*
 * Checks that an output file changes only as a whole. begin_output opens a temporary file beside
 * the target, write_output_part adds to it, and commit_output adds the last text and moves it over
 * the target; abandon_output or a failure removes it and leaves the old file. A spill is a second
 * temporary file whose text append_spill copies behind what the output already holds. The failures
 * come from a lowered file size limit, which belongs to the whole process and so is put back
 * straight after the step under test.
 */
#include "app/output_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "support/e2e_support.h"

namespace {

TEST(OutputFile, CommitReplacesTheFileWithANormalMode)
{
    TempFolder folder;
    folder.write("out.hex", "old");
    // Fixes the expected mode whatever mask the tests were started with: 0666 without the bits of
    // 022 is 0644. The mask belongs to the process, so it is put back after the commit.
    const mode_t old_mask = umask(022);
    PendingOutput output;
    ASSERT_TRUE(begin_output(output, folder.file("out.hex")));
    EXPECT_EQ(folder.entries().size(), 2u);  // the temporary file sits beside the output
    EXPECT_EQ(folder.read("out.hex"), "old");
    ASSERT_TRUE(commit_output(output, std::string("new\r\n\x1A", 6)));
    umask(old_mask);
    EXPECT_EQ(folder.read("out.hex"), std::string("new\r\n\x1A", 6));
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"out.hex"}));
    struct stat info {};
    ASSERT_EQ(stat(folder.file("out.hex").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(OutputFile, AbandonLeavesTheOldFileAlone)
{
    TempFolder folder;
    folder.write("out.bin", "old");
    PendingOutput output;
    ASSERT_TRUE(begin_output(output, folder.file("out.bin")));
    abandon_output(output);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"out.bin"}));
    EXPECT_EQ(folder.read("out.bin"), "old");
    // After abandon_output the object holds no file, so a late commit has to report failure and
    // not create or touch the target.
    EXPECT_FALSE(commit_output(output, "late"));  // nothing is held any more
    EXPECT_EQ(folder.read("out.bin"), "old");
}

TEST(OutputFile, FailedWriteLeavesTheOldFileAndNoTemporary)
{
    TempFolder folder;
    folder.write("out.bas", "old");
    PendingOutput output;
    ASSERT_TRUE(begin_output(output, folder.file("out.bas")));
    // A file size limit makes the write itself fail.
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered, since an ordinary process may raise that again up to the
    // hard limit but could not restore a lowered hard one.
    small.rlim_cur = 16;
    // Past the limit the system sends SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns the error EFBIG instead.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool committed = commit_output(output, std::string(4096, 'x'));
    // Restored before the expectations, so that a report written to a file does not run into the
    // limit as well.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(committed);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"out.bas"}));
    EXPECT_EQ(folder.read("out.bas"), "old");
}

TEST(OutputFile, PartsWrittenAheadStayHiddenUntilTheCommit)
{
    TempFolder folder;
    folder.write("out.lst", "old");
    PendingOutput output;
    ASSERT_TRUE(begin_output(output, folder.file("out.lst")));
    std::string part = "first\r\n";
    ASSERT_TRUE(write_output_part(output, part));
    // The call takes the text and leaves the string empty, so a caller can go on filling the same
    // string without writing a part twice.
    EXPECT_TRUE(part.empty());
    EXPECT_EQ(folder.read("out.lst"), "old");
    ASSERT_TRUE(commit_output(output, "last\r\n"));
    EXPECT_EQ(folder.read("out.lst"), "first\r\nlast\r\n");
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"out.lst"}));
}

TEST(OutputFile, FailedPartAbandonsTheOutput)
{
    TempFolder folder;
    folder.write("out.lst", "old");
    PendingOutput output;
    ASSERT_TRUE(begin_output(output, folder.file("out.lst")));
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 16;
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    // Far above the 16 bytes allowed, so the part cannot be written in full.
    std::string part(4096, 'x');
    const bool written = write_output_part(output, part);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(written);
    // The string is emptied on failure too. The output is given up at once: the commit below fails
    // although the limit is lifted again by then.
    EXPECT_TRUE(part.empty());
    EXPECT_FALSE(commit_output(output, "rest"));
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"out.lst"}));
    EXPECT_EQ(folder.read("out.lst"), "old");
}

// Runs step with writes past limit bytes refused, as on a full disk.
template <typename Step>
void with_file_size_limit(rlim_t limit, Step step)
{
    // A step hands its result out through a captured variable. It must not throw, as the limit and
    // the signal handler would then stay changed for the tests that follow.
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = limit;
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    step();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
}

// A body of several read-back blocks, with a CR LF split by a block's end.
std::string spilled_body()
{
    std::string body;
    for (int line = 0; body.size() < 70000; ++line) {
        body += "\tLD\t$" + std::to_string(line % 32) + ",&H12\r\n";
    }
    // Puts the CR at offset 32767 and the LF at 32768, on the two sides of a 32 KiB boundary. A
    // conversion that looks at one block at a time would miss this pair.
    body.insert(32767, "\r\n");
    return body;
}

TEST(OutputFile, ASpillIsAppendedBehindTheOutputAndRemoved)
{
    const std::string body = spilled_body();
    for (const bool lf : {false, true}) {
        SCOPED_TRACE(lf);
        TempFolder folder;
        folder.write("out.s", "old");
        PendingOutput output;
        PendingOutput spill;
        ASSERT_TRUE(begin_output(output, folder.file("out.s")));
        ASSERT_TRUE(begin_spill(spill, folder.file("out.s")));
        EXPECT_EQ(folder.entries().size(), 3u);  // both temporary files beside the output
        std::string part = body;
        ASSERT_TRUE(write_output_part(spill, part));
        // Set on the output alone, after the spill was written. The spill keeps CR LF and the ends
        // change on the way into the output.
        output.lf_line_ends = lf;
        std::string head = "head\r\n";
        ASSERT_TRUE(write_output_part(output, head));
        std::string buffer;
        std::string copy;
        ASSERT_TRUE(append_spill(output, spill, buffer, &copy));
        // The copy holds the text as spilled, with its CR LF, even when the output gets bare line
        // feeds.
        EXPECT_EQ(copy, body);
        EXPECT_EQ(folder.entries().size(), 2u);  // the spill is gone
        ASSERT_TRUE(commit_output(output, ""));
        std::string expected = "head\r\n" + body;
        if (lf) {
            expected.clear();
            for (const char c : "head\r\n" + body) {
                if (c != '\r') expected += c;
            }
        }
        EXPECT_EQ(folder.read("out.s"), expected);
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"out.s"}));
    }
}

TEST(OutputFile, AFailedSpillOrAppendLeavesNoTemporary)
{
    const std::string body = spilled_body();
    TempFolder folder;
    // Made once for both rounds: the old file has to outlive each of them.
    folder.write("out.s", "old");
    // The disk is full while the body is spilled, or while it is appended.
    for (const bool while_spilled : {true, false}) {
        SCOPED_TRACE(while_spilled);
        PendingOutput output;
        PendingOutput spill;
        ASSERT_TRUE(begin_output(output, folder.file("out.s")));
        ASSERT_TRUE(begin_spill(spill, folder.file("out.s")));
        std::string head(1000, 'h');
        ASSERT_TRUE(write_output_part(output, head));
        std::string part = body;
        bool spilled = false;
        // In the first round the spill itself breaks off after 1000 bytes; in the second it is
        // written in full.
        with_file_size_limit(while_spilled ? 1000 : RLIM_INFINITY,
                             [&] { spilled = write_output_part(spill, part); });
        EXPECT_EQ(spilled, !while_spilled);
        std::string buffer;
        bool appended = true;
        // In the second round the limit equals the size of the body, but the output also has 1000
        // bytes of head, so the two together cannot fit. In the first round nothing limits the
        // append, which fails because the spill did.
        with_file_size_limit(while_spilled ? RLIM_INFINITY : body.size(),
                             [&] { appended = append_spill(output, spill, buffer, nullptr); });
        EXPECT_FALSE(appended);
        EXPECT_EQ(output.failure, std::strerror(EFBIG));  // the spill's reason, or the output's
        EXPECT_FALSE(commit_output(output, "rest"));
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"out.s"}));
    }
    EXPECT_EQ(folder.read("out.s"), "old");
}

TEST(OutputFile, FolderAsOutput)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.file("out.c"));
    PendingOutput output;
    // A folder in the way and a missing parent folder are both found at the start, before a
    // temporary file is left behind. The same object can be used again after these failures.
    EXPECT_FALSE(begin_output(output, folder.file("out.c")));
    EXPECT_FALSE(begin_output(output, folder.file("missing/out.c")));
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"out.c"}));

    // A folder that appears before the commit makes the rename fail.
    ASSERT_TRUE(begin_output(output, folder.file("late.c")));
    // The target was free when the output began, so only the final rename meets the folder. The
    // temporary file has to go in that case too.
    std::filesystem::create_directory(folder.file("late.c"));
    EXPECT_FALSE(commit_output(output, "text"));
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"late.c", "out.c"}));
}

}  // namespace
