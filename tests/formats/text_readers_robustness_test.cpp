// Every text reader takes arbitrary input without reading or writing out of
// bounds (the sanitizers watch) and keeps its image within 64 KB.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "form_harness.h"
#include "formats/basic_data.h"
#include "formats/hex_formats.h"
#include "formats/pbf.h"
#include "formats/text_dump.h"

namespace {

// Input made mostly of the pieces these forms are built from.
std::string noisy_input(std::mt19937& random)
{
    static const char* const pieces[] = {"0", "9", "A", "f", "G", ",", ":", ";", "'", " ",
                                         "\t", "\r", "\n", "\r\n", "DATA", "FF", "1000",
                                         "\x1A", "-", "65535"};
    std::string text;
    if (random() % 2 == 0) {
        text = "N," + std::to_string(random() % 70000) + "," + std::to_string(random() % 70000) +
               ",0\n";
    }
    const size_t count = random() % 400;
    for (size_t i = 0; i < count; ++i) {
        if (random() % 8 == 0) {
            text += static_cast<char>(random() % 256);
        } else {
            text += pieces[random() % (sizeof(pieces) / sizeof(pieces[0]))];
        }
    }
    return text;
}

TEST(TextReadersRobustness, ArbitraryInputIsReadOrRefused)
{
    const ImageReader readers[] = {read_pbf, read_basic_data, read_pj_hex, read_text_dump};
    std::mt19937 random(61700);
    for (int round = 0; round < 3000; ++round) {
        const std::string input = noisy_input(random);
        const uint16_t start = static_cast<uint16_t>(random() % 2 ? 0xFFF0 + random() % 16 : 0);
        for (ImageReader reader : readers) {
            // PBF takes its addresses from its header alone.
            const auto read =
                run_reader(reader, input, reader == read_pbf ? std::vector<uint16_t>{} : std::vector<uint16_t>{start});
            // A refusal always says why, for the console and for standard
            // error; a text read that succeeds says nothing.
            ASSERT_EQ(read.loaded, read.messages.empty()) << read.messages;
            ASSERT_EQ(read.loaded, read.refusal.message.empty()) << read.messages;
            ASSERT_EQ(read.image.size(), read.image.bytes.size());
            ASSERT_LE(read.image.start_address + read.image.size(), 0x10000u);
        }
    }
}

TEST(TextReadersRobustness, FullImageOfTextDumpFromAddressZero)
{
    std::string input;
    for (int line = 0; line < 65536 / 32; ++line) {
        input += std::string(64, 'E') + "\r\n";
    }
    const auto full = run_reader(read_text_dump, input, {0});
    ASSERT_TRUE(full.loaded) << full.messages;
    EXPECT_EQ(full.image.size(), 65536u);
    EXPECT_EQ(full.image.end_address, 0xFFFF);
    const auto over = run_reader(read_text_dump, input + "01\n", {0});
    EXPECT_FALSE(over.loaded);
    EXPECT_EQ(over.messages, "01\nBuffer over flow.\n");
}

// The refusal names the line of the source it stands on, with the message
// that the console shows after any "Line N:".
TEST(TextReadersRobustness, RefusalsNameTheirLine)
{
    struct Case {
        ImageReader reader;
        const char* input;
        uint64_t line;
        const char* message;
    };
    const Case cases[] = {
        {read_pbf, "P,0,3,0\n0102,3\n0G,1\n", 3, "Sum Error. 2 0"},
        {read_pbf, "P,0,3,0\n0102,4\n", 2, "Sum Error. 4 3"},
        {read_pbf, "P,9,3,0\n", 1, "Illigal address data"},
        {read_pj_hex, "1000:0102:03\n1003:04:04\n", 2, "Illigal Address 1002 1003"},
        {read_pj_hex, "1000:0102:04\n", 1, "Sum Error. 4 3 4"},
        {read_basic_data, "10 DATA 0102,3\n20 DATA 01,2\n", 2, "Sum Error. 2 1 2"},
        {read_text_dump, "0102\n\n03G4\n", 3, "Illigal data"},
    };
    for (const Case& c : cases) {
        const ReaderRun read = run_reader(c.reader, c.input, {0x1000});
        ASSERT_FALSE(read.loaded) << c.input;
        EXPECT_EQ(read.refusal.line, c.line) << c.input;
        EXPECT_EQ(read.refusal.message, c.message) << c.input;
    }
    const ReaderRun without_address = run_reader(read_text_dump, "0102\n");
    EXPECT_EQ(without_address.refusal.line, 0u);
    EXPECT_EQ(without_address.refusal.message, "no load address; give it with /adr START");
}

}  // namespace
