/*
 * Reads files from a temporary folder byte by byte through an InputSource. Two tests go through
 * open_file_source, which reports a failure kind and, on request, the file's device and inode; the
 * last one wraps a raw descriptor instead. A source that opens is ended with close_source.
 */
#include "app/source_files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/e2e_support.h"

namespace {

// The loop ends on a negative result, which a failed read gives too, so a caller has to look at
// source.failed to tell a complete text from a broken one.
std::string read_all(InputSource& source)
{
    std::string text;
    for (int c = source_get(source); c >= 0; c = source_get(source)) {
        text += static_cast<char>(c);
    }
    return text;
}

TEST(SourceFiles, ReadsARegularFileAndNamesItsIdentity)
{
    TempFolder folder;
    std::string content(70000, '\0');
    // The values run from 0 to 252 and repeat every 253 bytes, out of step with power-of-two
    // blocks, so a block lost or read twice would show.
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i % 253);
    folder.write("prog.bin", content);

    InputSource source;
    OpenFailure failure = OpenFailure::Missing;
    FileIdentity identity;
    ASSERT_TRUE(open_file_source(source, folder.file("prog.bin"), &failure, &identity));
    EXPECT_EQ(failure, OpenFailure::None);
    struct stat info {};
    ASSERT_EQ(stat(folder.file("prog.bin").c_str(), &info), 0);
    EXPECT_TRUE(identity.known);
    EXPECT_EQ(identity.device, info.st_dev);
    EXPECT_EQ(identity.inode, info.st_ino);

    uint64_t size = 0;
    ASSERT_TRUE(source_size(source, size));
    EXPECT_EQ(size, content.size());
    EXPECT_EQ(read_all(source), content);
    EXPECT_FALSE(source.failed);
    // The source stands at its end here; going back to 69990 leaves 10 of the 70000 bytes.
    ASSERT_TRUE(source_seek(source, 69990));
    EXPECT_EQ(read_all(source), content.substr(69990));
    close_source(source);
}

TEST(SourceFiles, RefusesWhatIsNoRegularFile)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.file("dir.bin"));
    ASSERT_EQ(mkfifo(folder.file("pipe.bin").c_str(), 0600), 0);
    struct Case {
        const char* name;
        OpenFailure failure;
    };
    const Case cases[] = {
        {"none.bin", OpenFailure::Missing},
        {"dir.bin", OpenFailure::NotRegular},
        {"pipe.bin", OpenFailure::NotRegular},  // refused at once, with no writer waited for
    };
    for (const Case& c : cases) {
        InputSource source;
        OpenFailure failure = OpenFailure::None;
        EXPECT_FALSE(open_file_source(source, folder.file(c.name), &failure)) << c.name;
        EXPECT_EQ(failure, c.failure) << c.name;
        EXPECT_EQ(source.stream, nullptr);
    }
}

TEST(SourceFiles, AFailingReadIsReportedAndClosingClosesTheFile)
{
    TempFolder folder;
    folder.write("p.txt", "0102\n");
    // Opened for writing only, the file fails every read, as a broken disk would.
    const int fd = open(folder.file("p.txt").c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    InputSource source = descriptor_source(fd);
    EXPECT_EQ(source_get(source), -1);
    EXPECT_TRUE(source.failed);
    close_source(source);
    // fcntl gives -1 for a closed descriptor, so close_source must have closed the one passed in.
    EXPECT_EQ(fcntl(fd, F_GETFD), -1);
}

}  // namespace
