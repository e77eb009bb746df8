#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

struct Parsed {
    bool accepted;
    RunOptions options;
    std::string console;
};

// Parses "hd61dis" followed by args.
Parsed parse(std::vector<std::string> args)
{
    args.insert(args.begin(), "hd61dis");
    std::vector<const char*> argv;
    for (const auto& arg : args) {
        argv.push_back(arg.c_str());
    }
    std::ostringstream console;
    Parsed parsed;
    parsed.accepted = parse_command_line(static_cast<int>(argv.size()), argv.data(), console,
                                         parsed.options);
    parsed.console = console.str();
    return parsed;
}

TEST(CommandLine, DefaultsWithTheSourceNameAlone)
{
    const Parsed p = parse({"PROG.BIN"});
    ASSERT_TRUE(p.accepted);
    EXPECT_EQ(p.console, "");
    EXPECT_EQ(p.options.source_name, "PROG.BIN");
    EXPECT_EQ(p.options.conversion, ConversionTarget::None);
    EXPECT_TRUE(p.options.load_addresses.empty());
    EXPECT_EQ(p.options.word_area_end, 0);
    EXPECT_TRUE(p.options.tab_layout);
    EXPECT_FALSE(p.options.source_mode);
}

TEST(CommandLine, RefusedCommandLines)
{
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{}, "Invalid Source File Name.\n"},
        {{"P.BIN", "/s", "/s", "/s", "/s", "/s", "/s", "/s", "/s"}, "Invalid Parameters.\n"},
        {{"P.BIN", "/Hex"}, "Invalid Parameters.\n"},
        {{"P.BIN", "/adr", "256", "junk"}, "Invalid Parameters.\n"},
        {{"P.BIN", "/adr", "0x"}, "Invalid Parameters.\n"},  // refused value, then no switch
        {{"P.BIN", "/bmp", "&HFG"}, "Invalid Parameters.\n"},
        {{"/hex", "P.BIN"}, "Invalid Parameters.\n"},  // /hex is the source name here
    };
    for (const auto& c : cases) {
        const Parsed p = parse(c.args);
        EXPECT_FALSE(p.accepted) << c.message;
        EXPECT_EQ(p.console, c.message);
    }
}

TEST(CommandLine, EightArgumentsAreAccepted)
{
    const Parsed p = parse({"P.BIN", "/adr", "1", "2", "3", "4", "5", "6"});
    ASSERT_TRUE(p.accepted);
    EXPECT_EQ(p.options.load_addresses, (std::vector<uint16_t>{1, 2, 3, 4, 5, 6}));
}

TEST(CommandLine, AddressValuesInEveryNotation)
{
    EXPECT_EQ(parse({"P.BIN", "/adr", "0x100", "0X120"}).options.load_addresses,
              (std::vector<uint16_t>{0x100, 0x120}));
    EXPECT_EQ(parse({"P.BIN", "/ADR", "&B101", "\"A\"", "/adr", "&h7000"}).options.load_addresses,
              (std::vector<uint16_t>{5, 65, 0x7000}));
    const Parsed p = parse({"P.BIN", "/adr", "256", "/s"});
    EXPECT_EQ(p.options.load_addresses, (std::vector<uint16_t>{256}));
    EXPECT_TRUE(p.options.from_execute);
}

TEST(CommandLine, LastConversionWinsAndBitmapStart)
{
    EXPECT_EQ(parse({"P.BIN", "/hex", "/pj"}).options.conversion, ConversionTarget::PjHex);
    EXPECT_EQ(parse({"P.BIN", "/C", "/B"}).options.conversion, ConversionTarget::Binary);

    Parsed p = parse({"P.BIN", "/mono", "0x7000", "/bmp"});
    EXPECT_EQ(p.options.conversion, ConversionTarget::Bitmap);
    EXPECT_FALSE(p.options.writer.monochrome);
    EXPECT_EQ(p.options.writer.bitmap_start, 0x7000);  // no argument after /bmp: start kept

    p = parse({"P.BIN", "/bmp", "0x7000", "/MONO", "/s"});
    EXPECT_TRUE(p.options.writer.monochrome);
    EXPECT_EQ(p.options.writer.bitmap_start, 0);  // /s refused as a value resets the start
    EXPECT_TRUE(p.options.from_execute);

    p = parse({"P.BIN", "/bmp", "/s"});
    EXPECT_EQ(p.options.writer.bitmap_start, 0);
    EXPECT_TRUE(p.options.from_execute);

    p = parse({"P.BIN", "/mono", "0x7000", "/hex"});
    EXPECT_EQ(p.options.conversion, ConversionTarget::IntelHex);
    EXPECT_FALSE(p.options.writer.monochrome);
}

TEST(CommandLine, WordAreaAndItsReconciliation)
{
    struct Case {
        std::vector<std::string> args;
        uint16_t word_area_end;
        bool from_execute;
        uint16_t data_tail;
    };
    const Case cases[] = {
        {{"/w"}, 0xFFFF, false, 0},
        {{"/w", "0"}, 0xFFFF, false, 0},
        {{"/w", "0x8000"}, 0x8000, false, 0},
        {{"/w", "0x8001", "/s", "/d"}, 0, true, 1},
        {{"/w", "0x0BFF", "/s", "/d1"}, 0x0BFF, false, 0},
        {{"/w", "0x100", "0x8001"}, 0, false, 0},
        {{"/w", "0x8001", "0x100"}, 0x100, false, 0},
        {{"/d"}, 0, false, 0},
        {{"/s", "/d", "/d1"}, 0, true, 2},
        {{"/S", "/D1", "/D"}, 0, true, 1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"P.BIN"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Parsed p = parse(args);
        ASSERT_TRUE(p.accepted) << c.args[0];
        EXPECT_EQ(p.options.word_area_end, c.word_area_end) << c.args.size();
        EXPECT_EQ(p.options.from_execute, c.from_execute) << c.args.size();
        EXPECT_EQ(p.options.data_tail, c.data_tail) << c.args.size();
    }
}

TEST(CommandLine, FlagSwitchesInUpperCase)
{
    const Parsed p = parse({"P.BIN", "/NC", "/LO", "/M", "/NTAB", "/LV0", "/IMG", "/DB"});
    ASSERT_TRUE(p.accepted);
    EXPECT_TRUE(p.options.source_mode);
    EXPECT_TRUE(p.options.label_offsets);
    EXPECT_TRUE(p.options.split_mid_labels);
    EXPECT_FALSE(p.options.tab_layout);
    EXPECT_TRUE(p.options.named_specific_registers);
    EXPECT_TRUE(p.options.extract_pictures);
    EXPECT_EQ(p.options.conversion, ConversionTarget::DbSource);
}

TEST(CommandLine, SwitchValueTurnsOnlyALeading0xIntoHex)
{
    uint16_t value = 0;
    EXPECT_EQ(parse_switch_value("0x1F", value), 0);
    EXPECT_EQ(value, 0x1F);
    EXPECT_EQ(parse_switch_value("00x1", value), 12);
    EXPECT_EQ(parse_switch_value("0x10000", value), 23);
    EXPECT_EQ(parse_switch_value("0x", value), 12);
}

}  // namespace
