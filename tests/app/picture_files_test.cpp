/*
 * Checks that a picture drawn in a run stays out of sight until the run publishes it, and which
 * names are refused. A test hands pictures to hold_picture, which either adds a pending output to
 * ctx_.pictures or returns false with a console line and a diagnostic. The test then publishes
 * what is held or drops it, and compares the folder. That order matters, because holding leaves
 * the final name untouched.
 */
#include "app/picture_files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/e2e_support.h"

namespace {

// Pictures go beside the run's output, here in a temporary folder.
class PictureFiles : public ::testing::Test {
protected:
    // Sets the name without creating prog.lst, so folder listings show only pictures and what a
    // test writes itself.
    void SetUp() override { ctx_.output_name = folder_.file("prog.lst"); }

    bool hold(const std::string& name, const std::string& bytes, uint16_t address = 0x4000)
    {
        PictureRequest request;
        request.file_name = name;
        request.bytes = bytes;
        request.address = address;
        return hold_picture(ctx_, request);
    }

    // The held pictures published as the end of a run does.
    void publish()
    {
        for (PendingOutput& picture : ctx_.pictures) {
            EXPECT_TRUE(publish_output(picture));
        }
        ctx_.pictures.clear();
    }

    // Holds one picture and publishes it; the next call starts a new run's
    // set of picture names.
    bool hold_and_publish(const std::string& name, const std::string& bytes)
    {
        const bool held = hold(name, bytes);
        // After a refusal nothing is pending, so the loop has no rounds.
        publish();
        ctx_.picture_names.clear();
        return held;
    }

    // Declaration order counts: ctx_ is built from the two streams, so they come first.
    // Destruction runs backwards, so pictures still held go before the folder does.
    TempFolder folder_;
    std::ostringstream console_;
    std::ostringstream diagnostics_;
    RunContext ctx_{console_, diagnostics_};
};

TEST_F(PictureFiles, ReplacesAnOlderPicture)
{
    // Much longer than the ten new bytes, so an overwrite in place would leave a tail of x behind.
    folder_.write("Img4000.bmp", std::string(5000, 'x'));
    ASSERT_TRUE(hold_and_publish("Img4000.bmp", "BM picture"));
    EXPECT_EQ(folder_.read("Img4000.bmp"), "BM picture");
    EXPECT_EQ(console_.str(), "");
}

TEST_F(PictureFiles, HeldInTheOrderDrawn)
{
    // Drawn against alphabetical order, so sorting the held pictures by name would fail here.
    ASSERT_TRUE(hold("B.bmp", "second name, first drawn"));
    ASSERT_TRUE(hold("A.bmp", "first name"));
    ASSERT_EQ(ctx_.pictures.size(), 2u);
    EXPECT_EQ(ctx_.pictures[0].path, folder_.file("B.bmp"));
    EXPECT_EQ(ctx_.pictures[1].path, folder_.file("A.bmp"));
    EXPECT_FALSE(folder_.exists("A.bmp"));
    publish();
    EXPECT_EQ(folder_.entries(), (std::vector<std::string>{"A.bmp", "B.bmp"}));
    EXPECT_EQ(folder_.read("B.bmp"), "second name, first drawn");
}

TEST_F(PictureFiles, FolderInTheWayRefusesThePicture)
{
    ASSERT_EQ(mkdir(folder_.file("Img4000.bmp").c_str(), 0755), 0);
    EXPECT_FALSE(hold_and_publish("Img4000.bmp", "BM"));
    EXPECT_EQ(console_.str(), "Bitmap File [Img4000.bmp] not crated.\n");
    EXPECT_EQ(diagnostics_.str(), "hd61dis: " + folder_.file("Img4000.bmp") + ": Is a directory\n");
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"Img4000.bmp"});
    // A blocked name is reported without "warning:" and is not counted as one, unlike the repeated
    // name below.
    EXPECT_EQ(ctx_.warnings, 0u);
}

TEST_F(PictureFiles, HeldHiddenUntilPublished)
{
    folder_.write("Img4000.bmp", "older");
    ASSERT_TRUE(hold("Img4000.bmp", "newer"));
    EXPECT_EQ(folder_.read("Img4000.bmp"), "older");
    EXPECT_EQ(folder_.entries().size(), 2u);  // the older picture and a temporary file
    ctx_.pictures.clear();                    // a failed run drops what it holds
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"Img4000.bmp"});
    EXPECT_EQ(folder_.read("Img4000.bmp"), "older");
}

TEST_F(PictureFiles, OneFilePerNameWhateverTheCase)
{
    // The names differ only in case, and the earlier picture keeps its place. The addresses differ
    // too, so the &H4010 in the warning must come from the refused request, not from the held one.
    ASSERT_TRUE(hold("IMG4010.bmp", "first", 0x4000));
    EXPECT_FALSE(hold("Img4010.bmp", "second", 0x4010));
    EXPECT_EQ(console_.str(), "Bitmap File [Img4010.bmp] not crated.\n");
    EXPECT_EQ(diagnostics_.str(),
              "hd61dis: warning: Img4010.bmp: another picture of this run has that name; the "
              "area at &H4010 is listed as bit patterns\n");
    EXPECT_EQ(ctx_.warnings, 1u);
    ASSERT_EQ(ctx_.pictures.size(), 1u);
    publish();
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"IMG4010.bmp"});
    EXPECT_EQ(folder_.read("IMG4010.bmp"), "first");
}

TEST_F(PictureFiles, NeverReplacesTheSource)
{
    folder_.write("LOGO.bmp", "the source");
    folder_.write("prog.lst", "");
    // The relative target resolves in the link's own folder, so LINK.bmp reaches LOGO.bmp under
    // another name. Comparing names alone would miss it; the identity taken from the open
    // descriptor does not.
    ASSERT_EQ(symlink("LOGO.bmp", folder_.file("LINK.bmp").c_str()), 0);
    const int fd = open(folder_.file("LOGO.bmp").c_str(), O_RDONLY);
    ctx_.source_identity = identity_of_descriptor(fd);
    note_source(ctx_.files, "LOGO.bmp", ctx_.source_identity);
    close(fd);
    EXPECT_FALSE(hold_and_publish("LOGO.bmp", "BM"));
    EXPECT_FALSE(hold_and_publish("LINK.bmp", "BM"));
    EXPECT_EQ(console_.str(),
              "Bitmap File [LOGO.bmp] not crated.\nBitmap File [LINK.bmp] not crated.\n");
    EXPECT_EQ(diagnostics_.str(), "hd61dis: " + folder_.file("LOGO.bmp") +
                                      ": it is the source file\nhd61dis: " +
                                      folder_.file("LINK.bmp") + ": it is the source file\n");
    EXPECT_EQ(folder_.read("LOGO.bmp"), "the source");
    EXPECT_EQ(folder_.entries(), (std::vector<std::string>{"LINK.bmp", "LOGO.bmp", "prog.lst"}));
}

}  // namespace
