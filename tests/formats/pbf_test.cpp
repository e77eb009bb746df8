/*
 * Checks the PBF writer, the program name it puts in the header, and the PBF reader. A file is a
 * header of name, start, end and execute address in decimal, then lines of hex data with a decimal
 * checksum, then a Ctrl-Z. The reader takes its addresses from that header and the bytes from the
 * lines, and the tests pin down where the two may disagree.
 */
#include "formats/pbf.h"

#include <gtest/gtest.h>

#include "form_harness.h"

namespace {

TEST(PbfWriter, WritesHeaderDataLineAndEndByte)
{
    const auto out = run_writer(write_pbf, {1, 2, 3}, 4096, 0, "game.pbf");
    EXPECT_EQ(out.file, with_crlf("GAME.BIN,4096,4098,0\n010203,6\n") + "\x1A");
    EXPECT_EQ(out.messages, "PBF format File Created.\n");
}

TEST(PbfWriter, SplitsAfter120BytesWithoutEmptyLine)
{
    // The checksum is not cut to a byte: 120 * 255 is written as 30600. Exactly 120 bytes must not
    // leave an empty second line.
    std::vector<uint8_t> bytes(120, 0xFF);
    const auto full = run_writer(write_pbf, bytes, 0x7000, 0x7000, "x.pbf");
    EXPECT_EQ(full.file,
              with_crlf("X.EXE,28672,28791,28672\n" + std::string(240, 'F') + ",30600\n") + "\x1A");

    bytes.push_back(0x7F);
    const auto longer = run_writer(write_pbf, bytes, 0x7000, 0, "x.pbf");
    EXPECT_EQ(longer.file, with_crlf("X.BIN,28672,28792,0\n" + std::string(240, 'F') +
                                     ",30600\n7F,127\n") +
                               "\x1A");
}

TEST(PbfProgramName, TakesLastComponentUpperCasedWithNewExtension)
{
    struct Case {
        const char* output_name;
        uint16_t execute;
        const char* expected;
    };
    // A nonzero execute address gives EXE, zero gives BIN. Only the last extension is replaced,
    // and both slashes end a folder in either style. Commas and control characters become '_',
    // since a comma would split the header field and a line feed would end it; bytes such as &HE4
    // stay as they are.
    const Case cases[] = {
        {"c:\\work\\game.pbf", 0, "GAME.BIN"},
        {"dir.d/sub/prog.pbf", 0x7000, "PROG.EXE"},
        {"a.b.bas", 0, "A.B.BIN"},
        {"noext", 1, "NOEXT.EXE"},
        {"m\xE4x_1.pbf", 0, "M\xE4X_1.BIN"},
        {"a,b.pbf", 0, "A_B.BIN"},
        {"line\nfeed\r.x\x01y.pbf", 0, "LINE_FEED_.X_Y.BIN"},
        {"tab\there\x7F\x1F\x20.pbf", 1, "TAB_HERE__ .EXE"},
        {"dir,1/ok.pbf", 0, "OK.BIN"},
    };
    for (const Case& c : cases) {
        for (const PathStyle style : {PathStyle::Posix, PathStyle::Windows}) {
            EXPECT_EQ(program_name(c.output_name, c.execute, style), c.expected) << c.output_name;
        }
    }
    // Only Windows names a drive before the name.
    EXPECT_EQ(program_name("c:game.pbf", 0, PathStyle::Windows), "GAME.BIN");
    EXPECT_EQ(program_name("c:game.pbf", 0, PathStyle::Posix), "C:GAME.BIN");
}

TEST(PbfReader, ReadsBackWhatTheWriterWrote)
{
    std::vector<uint8_t> bytes(300);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    // The 300 bytes take three lines, of 120, 120 and 60, and end at &H8000 + 299 = &H812B.
    const auto written = run_writer(write_pbf, bytes, 0x8000, 0x8010, "p.pbf");
    const auto read = run_reader(read_pbf, written.file, {0x1234});
    ASSERT_TRUE(read.loaded) << read.messages;
    EXPECT_EQ(read.messages, "<warning> prog.in: the /adr values are ignored: the PBF header "
                             "gives the addresses\n");
    EXPECT_EQ(read.image.bytes, bytes);
    EXPECT_EQ(read.image.size(), 300u);
    EXPECT_EQ(read.image.start_address, 0x8000);
    EXPECT_EQ(read.image.end_address, 0x812B);
    EXPECT_EQ(read.image.execute_address, 0x8010);
    EXPECT_EQ(read.image.read_limit, 300);
}

TEST(PbfReader, AcceptsLooseDataLayout)
{
    // Blanks between pairs, an odd digit count, a last line without line end.
    const auto read = run_reader(read_pbf, "N, 16,20,\t0\r\n01 02 03,6\r\n\n123,21");
    ASSERT_TRUE(read.loaded) << read.messages;
    // The odd last digit makes a byte of its own: 123 is &H12 and &H03, whose sum is the 21 given.
    EXPECT_EQ(read.image.bytes, (std::vector<uint8_t>{1, 2, 3, 0x12, 0x03}));
    EXPECT_EQ(read.image.start_address, 16);
    EXPECT_EQ(read.image.end_address, 20);
    EXPECT_EQ(read.image.read_limit, 5);
}

TEST(PbfReader, DataCountIsNotCheckedAgainstHeaderAndCtrlZEnds)
{
    // The header spans one address, 100 to 100, so read_limit is 1 although three bytes are
    // loaded.
    const auto read = run_reader(read_pbf, "N,100,100,0\n0102,3\n03,3\x1A" "04,4\n");
    ASSERT_TRUE(read.loaded) << read.messages;
    EXPECT_EQ(read.image.bytes, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(read.image.end_address, 100);
    EXPECT_EQ(read.image.read_limit, 1);
}

TEST(PbfReader, FullAddressSpanHasLengthZero)
{
    // The span 65535 - 0 + 1 is 65536, which read_limit shows as 0. An end below the start is
    // refused, so 0 does not mean an empty span here.
    const auto read = run_reader(read_pbf, "N,0,65535,0\n01,1\n");
    ASSERT_TRUE(read.loaded);
    EXPECT_EQ(read.image.read_limit, 0);
    EXPECT_EQ(read.image.end_address, 0xFFFF);
}

TEST(PbfReader, RefusesBadInputWithItsMessages)
{
    struct Case {
        const char* input;
        const char* messages;
    };
    // "Sum Error." gives the number of data digits, then the computed sum: 123,19 reports 3 and
    // 21. The sum is compared before the digits are judged, with G counting as 0, so 01G2,3 passes
    // it and fails as illegal data. 65537 is not cut to 16 bits, where it would equal the sum 1.
    // In the last case two bytes fill &HFFFE and &HFFFF, and the third has no address left.
    const Case cases[] = {
        {"", "PBF File Read Error.\n"},
        {"N,1,2,3", "PBF File Read Error.\n"},  // header without line end
        {"NAME ONLY\n01,1\n", "PBF File Read Error.\n"},
        {"N,1,2\n01,1\n", "PBF File Read Error.\n"},
        {"N,1 ,2,3\n01,1\n", "PBF File Read Error.\n"},
        {"N,4096,4095,0\n01,1\n", "Illigal address data\n"},
        {"N,0,65536,0\n01,1\n", "Illigal address data\n"},
        {"N,0,-1,0\n01,1\n", "Illigal address data\n"},
        {"N,0,9,0\n0102\n", "PBF File Read Error.\n"},
        {"N,0,9,0\n01,x\n", "PBF File Read Error.\n"},
        {"N,0,9,0\n01G2,3\n", "01G2,3\nIlligal data\n"},
        {"N,0,9,0\n0102,4\n", "0102,4\nSum Error. 4 3\n"},
        {"N,0,9,0\n123,19\n", "123,19\nSum Error. 3 21\n"},
        {"N,0,9,0\n01,65537\n", "01,65537\nSum Error. 2 1\n"},
        {"N,65534,65535,0\n0102,3\n03,3\n", "03,3\nBuffer over flow.\n"},
    };
    for (const Case& c : cases) {
        const auto read = run_reader(read_pbf, c.input);
        EXPECT_FALSE(read.loaded) << c.input;
        EXPECT_EQ(read.messages, c.messages) << c.input;
    }
}

TEST(PbfReader, HeaderLongerThanLineBufferIsRefused)
{
    // The fields after the name are valid, so the length alone causes the refusal.
    const auto read = run_reader(read_pbf, "N" + std::string(300, 'X') + ",0,1,0\n01,1\n");
    EXPECT_FALSE(read.loaded);
    EXPECT_EQ(read.messages, "PBF File Read Error.\n");
}

}  // namespace
