#include "formats/text_dump.h"

#include <gtest/gtest.h>

#include "form_harness.h"

namespace {

TEST(TextDumpReader, JoinsPairsOfAllLines)
{
    struct Case {
        const char* input;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"01 02 03", {1, 2, 3}},
        {"010203\n", {1, 2, 3}},
        {"01\t0203\r\n", {1, 2, 3}},
        {"1 2 3\n", {0x12, 0x03}},
        {"012\n0A0b\n", {0x01, 0x02, 0x0A, 0x0B}},
        {"\r\n   \r\n01\r\n\t\n02", {1, 2}},
        {"01; add\n", {0x01, 0xAD, 0x0D}},
        {"01'02\n03\x1A" "04\n", {1, 2, 3}},
    };
    for (const Case& c : cases) {
        const auto read = run_reader(read_text_dump, c.input, {0x2000, 0x2001});
        ASSERT_EQ(read.result, 0) << c.input << read.console;
        EXPECT_EQ(read.image.bytes, c.bytes) << c.input;
        EXPECT_EQ(read.image.start_address, 0x2000);
        EXPECT_EQ(read.image.end_address, 0x2000 + c.bytes.size() - 1);
        EXPECT_EQ(read.image.execute_address, 0x2001);
        EXPECT_EQ(read.image.length, 0xE000);
    }
}

TEST(TextDumpReader, StartAddressZeroGivesFullRoom)
{
    std::string input;
    for (int i = 0; i < 100; ++i) {
        input += "5A\n";
    }
    const auto read = run_reader(read_text_dump, input, {0});
    ASSERT_EQ(read.result, 0);
    EXPECT_EQ(read.image.size, 100u);
    EXPECT_EQ(read.image.start_address, 0);
    EXPECT_EQ(read.image.end_address, 99);
    EXPECT_EQ(read.image.execute_address, 0);
    EXPECT_EQ(read.image.length, 0);
}

TEST(TextDumpReader, LineLongerThanBufferEndsTheInput)
{
    // 256 bytes of blanks and digits form one line; the rest is never read.
    const std::string input = std::string(250, ' ') + "010203" + "04\n05\n";
    const auto read = run_reader(read_text_dump, input, {0x100});
    ASSERT_EQ(read.result, 0);
    EXPECT_EQ(read.image.bytes, (std::vector<uint8_t>{1, 2, 3}));
}

TEST(TextDumpReader, RefusesBadInputWithItsMessages)
{
    struct Case {
        const char* input;
        std::vector<uint16_t> addresses;
        const char* console;
    };
    const Case cases[] = {
        {"0102\n", {}, "Address not defined.\n"},
        {"01,02\n", {0x100}, "01,02Illigal data\n"},
        {"01 ; note\n", {0x100}, "noteIlligal data\n"},
        {"01 02\n03\n", {0xFFFE}, "03\nBuffer over flow.\n"},
    };
    for (const Case& c : cases) {
        const auto read = run_reader(read_text_dump, c.input, c.addresses);
        EXPECT_EQ(read.result, 1) << c.input;
        EXPECT_EQ(read.console, c.console) << c.input;
    }
}

}  // namespace
