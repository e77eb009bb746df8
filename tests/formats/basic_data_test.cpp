/*
 * Checks the two DATA-line writers and the reader of BASIC DATA text in memory. Writer tests pass
 * bytes, a start address and, in some, an execute address and a name through run_writer, then
 * compare the whole file text and, in some, the messages. Reader tests pass text and an address
 * list through run_reader, then look at the loaded flag, the messages and the image. One test
 * joins both ways by feeding written text back to the reader.
 */
#include "formats/basic_data.h"

#include <gtest/gtest.h>

#include "form_harness.h"

namespace {

TEST(BasicDataWriter, WritesHeaderEightByteLinesAndEndByte)
{
    // The end address is inclusive: 0x1000 + 10 - 1 = 0x1009. Checksums are hexadecimal: 1 to 8
    // add up to 36, written as 24, and 9 + 10 = 19 is written as 13. An execute address of 0 gives
    // the header a .BIN name.
    const auto out = run_writer(write_basic_data, byte_run(10), 0x1000, 0, "prog.bas");
    EXPECT_EQ(out.file, with_crlf("999 DATA PROG.BIN,&H1000,&H1009,&H0\n"
                                  "1000 DATA 0102030405060708,24\n"
                                  "1001 DATA 090A,13\n") +
                            "\x1A");
    EXPECT_EQ(out.messages, "BASIC format File Created.\n");
}

TEST(BasicDataWriter, ChecksumIsLowByteAndFullLineEndsTheFile)
{
    // Eight times 0xFF is 0x7F8, of which F8 is kept. The folder is dropped from the name, and a
    // nonzero execute address turns the extension into .EXE.
    const auto out = run_writer(write_basic_data, std::vector<uint8_t>(8, 0xFF), 0xA0, 0xA3,
                                "dir/run.bas");
    EXPECT_EQ(out.file, with_crlf("999 DATA RUN.EXE,&HA0,&HA7,&HA3\n"
                                  "1000 DATA FFFFFFFFFFFFFFFF,F8\n") +
                            "\x1A");
}

TEST(QuickLoaderWriter, PadsLastLineKeepingGroups)
{
    // Addresses are decimal here and the end is inclusive, so 7 bytes from 4096 end at 4102. A
    // data line holds four groups of six bytes, filled up with zeros.
    const auto seven = run_writer(write_quick_loader, byte_run(7), 4096);
    EXPECT_EQ(seven.file, with_crlf("1000 DATA 4096,4102,0\n"
                                    "1001 DATA 010203040506,070000000000,000000000000,000000000000\n") +
                              "\x1A");
    EXPECT_EQ(seven.messages, "Quick loader format File Created.\n");

    const auto full = run_writer(write_quick_loader, byte_run(24, 0xE0), 0x100, 0x101);
    EXPECT_EQ(full.file, with_crlf("1000 DATA 256,279,257\n"
                                   "1001 DATA E0E1E2E3E4E5,E6E7E8E9EAEB,ECEDEEEFF0F1,F2F3F4F5F6F7\n") +
                             "\x1A");

    // The 25th byte, 0xE0 + 24 = 0xF8, opens a second line that is padded to full length, while
    // the end address 280 counts only real bytes.
    const auto longer = run_writer(write_quick_loader, byte_run(25, 0xE0), 0x100);
    EXPECT_EQ(longer.file, with_crlf("1000 DATA 256,280,0\n"
                                     "1001 DATA E0E1E2E3E4E5,E6E7E8E9EAEB,ECEDEEEFF0F1,F2F3F4F5F6F7\n"
                                     "1002 DATA F80000000000,000000000000,000000000000,000000000000\n") +
                               "\x1A");
}

TEST(BasicDataReader, ReadsBackWrittenFileWithoutItsHeader)
{
    // 203 bytes make 25 full lines and one of three bytes, so both line lengths are read back.
    std::vector<uint8_t> bytes(203);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i * 13 + 5);
    }
    const auto written = run_writer(write_basic_data, bytes, 0x2000);
    // Cutting the header line leaves the passed addresses as the source of the start, so the image
    // lands at 0x3000 and not at the written 0x2000.
    const std::string body = written.file.substr(written.file.find('\n') + 1);
    const auto read = run_reader(read_basic_data, body, {0x3000, 0x3002});
    ASSERT_TRUE(read.loaded) << read.messages;
    EXPECT_EQ(read.messages, "");
    EXPECT_EQ(read.image.bytes, bytes);
    EXPECT_EQ(read.image.start_address, 0x3000);
    EXPECT_EQ(read.image.end_address, 0x30CA);
    EXPECT_EQ(read.image.execute_address, 0x3002);
    EXPECT_EQ(read.image.read_limit, 0x10000 - 0x3000);
}

TEST(BasicDataReader, TakesOnlyDataStatementsAndSkipsTheRest)
{
    // DATA counts after a colon, and spaces between digits are ignored, but lower-case "data" is
    // skipped although lower-case hex digits are accepted. A checksum may have leading zeros, and
    // the last line needs no line end.
    const std::string input =
        "10 REM loader\r\n"
        "20 A=1:DATA 01 02,03\r\n"
        "1000 DATA 0102030405060708,24 ' comment\r\n"
        "30 data 0102,03\r\n"
        "40 READ DATA\r\n"
        "50 DATA 0a0B,015\r\n"
        "60 DATA FF,0FF";
    const auto read = run_reader(read_basic_data, input, {0});
    ASSERT_TRUE(read.loaded) << read.messages;
    EXPECT_EQ(read.image.bytes,
              (std::vector<uint8_t>{1, 2, 1, 2, 3, 4, 5, 6, 7, 8, 0x0A, 0x0B, 0xFF}));
    EXPECT_EQ(read.image.start_address, 0);
    EXPECT_EQ(read.image.end_address, 12);
    EXPECT_EQ(read.image.execute_address, 0);
    // The room above address 0 is 0x10000, whose low 16 bits are 0.
    EXPECT_EQ(read.image.read_limit, 0);
}

TEST(BasicDataReader, RefusesBadInputWithItsMessages)
{
    struct Case {
        const char* input;
        std::vector<uint16_t> addresses;
        const char* messages;
    };
    // The refused line is echoed without its spaces before the message. A sum error then shows the
    // digit count, the computed sum and the stated sum: 123 is read as 12 and 3, giving "3 15 16".
    // From 0xFFF0 there is room for 16 bytes, so the third line overflows.
    const Case cases[] = {
        {"1 DATA 01,01\n", {}, "Address not defined.\n"},
        {"1 DATA 0102\n", {0x1000}, "1DATA0102\nBAS File Read Error.\n"},
        {"1 DATA 01G2,00\n", {0x1000}, "1DATA01G2,00Illigal data\n"},
        {"1 DATA 01,x\n", {0x1000}, "1DATA01,xIlligal data\n"},
        // Not the writer's header (that is read as one): three values only.
        {"999 DATA PROG.BIN,&H1000,&H1009\n", {0x1000},
         "999DATAPROG.BIN,&H1000,&H1009Illigal data\n"},
        {"1 DATA 0102,124\n", {0x1000}, "1DATA0102,124\nLine 1:Sum Error. 4 3 124\n"},
        {"1 REM\r\n\r\n3 DATA 123,16\r\n", {0x1000}, "3DATA123,16\nLine 3:Sum Error. 3 15 16\n"},
        {"1 DATA FFFFFFFFFFFFFFFF,F8\n2 DATA FFFFFFFFFFFFFFFF,F8\n3 DATA 11,11\n", {0xFFF0},
         "3DATA11,11\nBuffer over flow.\n"},
    };
    for (const Case& c : cases) {
        const auto read = run_reader(read_basic_data, c.input, c.addresses);
        EXPECT_FALSE(read.loaded) << c.input;
        EXPECT_EQ(read.messages, c.messages) << c.input;
    }
}

TEST(BasicDataReader, SixteenBytesFillTheTopOfMemory)
{
    // This is the exact fit: 0x10000 - 0xFFF0 = 16 bytes. The lines also show that a DATA
    // statement needs no line number.
    const auto read = run_reader(read_basic_data,
                                 "DATA FFFFFFFFFFFFFFFF,F8\nDATA FFFFFFFFFFFFFFFF,F8\n", {0xFFF0});
    ASSERT_TRUE(read.loaded) << read.messages;
    EXPECT_EQ(read.image.size(), 16u);
    EXPECT_EQ(read.image.end_address, 0xFFFF);
    EXPECT_EQ(read.image.read_limit, 16);
}

}  // namespace
