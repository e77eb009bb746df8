#include "app/output_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "support/e2e_support.h"

namespace {

TEST(OutputFile, CommitReplacesTheFileWithANormalMode)
{
    TempFolder folder;
    folder.write("out.hex", "old");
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
    small.rlim_cur = 16;
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool committed = commit_output(output, std::string(4096, 'x'));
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
    std::string part(4096, 'x');
    const bool written = write_output_part(output, part);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(written);
    EXPECT_TRUE(part.empty());
    EXPECT_FALSE(commit_output(output, "rest"));
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"out.lst"}));
    EXPECT_EQ(folder.read("out.lst"), "old");
}

TEST(OutputFile, FolderAsOutput)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.file("out.c"));
    PendingOutput output;
    EXPECT_FALSE(begin_output(output, folder.file("out.c")));
    EXPECT_FALSE(begin_output(output, folder.file("missing/out.c")));
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"out.c"}));

    // A folder that appears before the commit makes the rename fail.
    ASSERT_TRUE(begin_output(output, folder.file("late.c")));
    std::filesystem::create_directory(folder.file("late.c"));
    EXPECT_FALSE(commit_output(output, "text"));
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"late.c", "out.c"}));
}

}  // namespace
