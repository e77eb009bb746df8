#include "formats/plain_writers.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct Fixture {
    std::ostringstream console;
    RunContext ctx{console};
    explicit Fixture(uint16_t start, const std::vector<uint8_t>& bytes)
    {
        ctx.image.start_address = start;
        for (uint8_t b : bytes) append_image_byte(ctx.image, b);
    }
};

TEST(BinaryWriter, CopiesExactlyTheImageBytes)
{
    std::vector<uint8_t> bytes(65536);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    Fixture f(0, bytes);
    std::string out;
    ASSERT_EQ(write_binary(f.ctx, out), 0);
    EXPECT_EQ(out, std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(f.console.str(), "Bin File Created.\n");
}

TEST(CSourceWriter, StoresFourBytesToALine)
{
    struct Case {
        std::vector<uint8_t> bytes;
        std::string body;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, "*p++=0x01;*p++=0x02;*p++=0x03;*p++=0x04;\r\n*p++=0x05;\r\n"},
        {{0xAB, 0, 0xFF, 0x10}, "*p++=0xAB;*p++=0x00;*p++=0xFF;*p++=0x10;\r\n\r\n"},
        {{0x7E}, "*p++=0x7E;\r\n"},
    };
    for (const Case& c : cases) {
        Fixture f(0x1000, c.bytes);
        std::string out;
        ASSERT_EQ(write_c_source(f.ctx, out), 0);
        EXPECT_EQ(out, "main()\r\n{\r\nchar* p;\r\np=(char*)0x1000;\r\n" + c.body + "}\r\n\x1A");
        EXPECT_EQ(f.console.str(), "C Language format File Created.\n");
    }
}

}  // namespace
