#include "app/command_line.h"
#include "app/long_options.h"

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
    // The pointers lead into the strings of args, so the program name has to be inserted before
    // they are taken: an insertion can move the strings.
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
    // The tab layout is on unless /ntab turns it off.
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

TEST(CommandLine, AnyNumberOfArgumentsIsAccepted)
{
    Parsed p = parse({"P.BIN", "/adr", "1", "2", "3", "4", "5", "6"});
    ASSERT_TRUE(p.accepted);
    EXPECT_EQ(p.options.load_addresses, (std::vector<uint16_t>{1, 2, 3, 4, 5, 6}));
    p = parse({"P.BIN", "/adr", "0x7000", "0x7000", "/s", "/d1", "/nc", "/lo", "/ntab"});
    ASSERT_TRUE(p.accepted);
    EXPECT_TRUE(p.options.from_execute && p.options.source_mode && p.options.label_offsets);
    // /d1 gives 2 where /d gives 1, and it counts here because /s is given too.
    EXPECT_EQ(p.options.data_tail, 2);
    EXPECT_FALSE(p.options.tab_layout);
}

TEST(CommandLine, AddressValuesInEveryNotation)
{
    EXPECT_EQ(parse({"P.BIN", "/adr", "0x100", "0X120"}).options.load_addresses,
              (std::vector<uint16_t>{0x100, 0x120}));
    // Values after a second /adr join the same list. &B101 is 5, the quoted "A" is its character
    // code 65, and &h works like &H.
    EXPECT_EQ(parse({"P.BIN", "/ADR", "&B101", "\"A\"", "/adr", "&h7000"}).options.load_addresses,
              (std::vector<uint16_t>{5, 65, 0x7000}));
    // /s is no number, so it ends the list of addresses and is then read as a switch.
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
    // The later /bmp takes back the monochrome choice of /mono, as /hex does in the last case
    // below.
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
    // The rows fix how /w, /s and /d settle with one another. No value, or 0, gives 0xFFFF. 0x8000
    // is still taken, but 0x8001 gives 0, so there is no word area and /s and /d keep their
    // effect. With a word area, as in the 0x0BFF row, from_execute and data_tail end up false and
    // 0. Of two values the last counts: 0x100 then 0x8001 gives 0. /d without /s gives 0, and of
    // /d and /d1 the later one decides.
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
    // All upper case is accepted like all lower case; a mixture such as "/Hex" is refused in the
    // tables of refusals.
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
    // The function returns a status code, 0 for success. "00x1" is refused since its 0x does not
    // stand at the start, and 0x10000 gets a code of its own, being one above what 16 bits hold.
    uint16_t value = 0;
    EXPECT_EQ(parse_switch_value("0x1F", value), 0);
    EXPECT_EQ(value, 0x1F);
    EXPECT_EQ(parse_switch_value("00x1", value), 12);
    EXPECT_EQ(parse_switch_value("0x10000", value), 23);
    EXPECT_EQ(parse_switch_value("0x", value), 12);
}

}  // namespace

namespace {

// Unlike Parsed, this tells help and version apart from a run or a refusal, and it keeps the
// explanation on the error stream separate from the console message.
struct Read {
    CommandLineOutcome outcome;
    RunOptions options;
    std::string console;
    std::string errors;
};

Read read(std::vector<std::string> args)
{
    args.insert(args.begin(), "hd61dis");
    std::vector<const char*> argv;
    for (const auto& arg : args) argv.push_back(arg.c_str());
    std::ostringstream console;
    std::ostringstream errors;
    Read result;
    result.outcome = read_command_line(static_cast<int>(argv.size()), argv.data(), console, errors,
                                       result.options);
    result.console = console.str();
    result.errors = errors.str();
    return result;
}

TEST(CommandLine, LongOptionsStandAnywhereAfterTheSource)
{
    // Mixes both spellings of a value, "--symbols=my.h" and "--skip &H10000", with the switches.
    // The option right after "/adr 0x100" has to end the address list without being taken for a
    // bad address.
    const Read r = read({"P.BIN", "-o", "out.lst", "/adr", "0x100", "--symbols=my.h", "-q",
                         "--from", "txt", "/s", "--skip", "&H10000", "--length", "0x800", "-v",
                         "--strict", "--charset", "utf8", "--eol", "lf", "--no-symbols"});
    ASSERT_EQ(r.outcome, CommandLineOutcome::Run) << r.errors;
    EXPECT_EQ(r.console, "");
    EXPECT_EQ(r.options.chosen_output, "out.lst");
    EXPECT_EQ(r.options.load_addresses, std::vector<uint16_t>{0x100});
    EXPECT_EQ(r.options.symbol_file, "my.h");
    // Both are recorded: --symbols together with --no-symbols is not refused here.
    EXPECT_TRUE(r.options.symbol_file_named && r.options.no_symbols);
    EXPECT_EQ(r.options.from_form, "txt");
    EXPECT_TRUE(r.options.from_execute);
    // 0x10000 does not fit the 16 bits of a load address, so byte counts need a wider type.
    EXPECT_EQ(r.options.skip, 0x10000u);
    EXPECT_EQ(r.options.length_limit, 0x800u);
    EXPECT_TRUE(r.options.quiet && r.options.verbose && r.options.strict && r.options.lf_line_ends);
    EXPECT_EQ(r.options.charset, Charset::Utf8);

    // "-o -" is standard output; a value that looks like an option is taken.
    EXPECT_EQ(read({"P.BIN", "-o", "-"}).options.chosen_output, "-");
    EXPECT_EQ(read({"P.BIN", "--output", "--strict"}).options.chosen_output, "--strict");
    EXPECT_EQ(read({"P.BIN", "--help", "/s"}).outcome, CommandLineOutcome::Help);
    EXPECT_EQ(read({"P.BIN", "--version"}).outcome, CommandLineOutcome::Version);
}

TEST(CommandLine, RefusalsNameTheArgumentAndTheRule)
{
    struct Case {
        std::vector<std::string> args;
        const char* errors;
    };
    const Case cases[] = {
        {{"P.BIN", "/Hex"}, "/Hex: switches are all lower or all upper case"},
        {{"P.BIN", "/nosuch"}, "/nosuch: no such switch"},
        {{"P.BIN", "/adr", "256", "junk"}, "junk: neither a switch nor a number after /adr"},
        {{"P.BIN", "/s", "junk"}, "junk: neither a switch nor a value"},
        {{"P.BIN", "--frobnicate"}, "--frobnicate: no such option"},
        {{"P.BIN", "-x"}, "-x: no such option"},
        {{"P.BIN", "-o"}, "-o: a value is missing after -o"},
        {{"P.BIN", "--output="}, "--output : the value is empty"},
        {{"P.BIN", "--strict=1"}, "--strict=1: this option takes no value"},
        {{"P.BIN", "--from", "elf"}, "--from elf: the forms are bin, pbf, bas, pj, ihex, txt, bmp, xxd and asm"},
        {{"P.BIN", "--skip", "12k"},
         "--skip 12k: a byte count is decimal, 0x or &H hexadecimal, or &B binary"},
        {{"P.BIN", "--length", "0x1000000000000000"},
         "--length 0x1000000000000000: a byte count is decimal, 0x or &H hexadecimal, or &B binary"},
        {{"P.BIN", "--charset", "latin1"}, "--charset latin1: the character sets are raw, ascii and utf8"},
        {{"P.BIN", "--eol", "cr"}, "--eol cr: the line ends are lf and crlf"},
    };
    for (const auto& c : cases) {
        const Read r = read(c.args);
        EXPECT_EQ(r.outcome, CommandLineOutcome::Refused) << c.errors;
        EXPECT_EQ(r.console, "Invalid Parameters.\n");
        EXPECT_EQ(r.errors, std::string("hd61dis: ") + c.errors + "; try 'hd61dis --help'\n");
    }
    const Read none = read({});
    EXPECT_EQ(none.console, "Invalid Source File Name.\n");
    EXPECT_EQ(none.errors, "hd61dis: no source file is named; try 'hd61dis --help'\n");
}

TEST(CommandLine, ByteCountsInEveryNotation)
{
    uint64_t value = 0;
    for (const auto& [text, expected] : std::vector<std::pair<std::string, uint64_t>>{
             {"0", 0}, {"65536", 65536}, {"0x10000", 0x10000}, {"&h1F", 0x1F}, {"&B101", 5},
             {"0XFFFFFFFF", 0xFFFFFFFFu}}) {
        ASSERT_TRUE(parse_byte_count(text, value)) << text;
        EXPECT_EQ(value, expected) << text;
    }
    // A quoted character is a value after /adr but not a byte count. "&B2" has a digit outside its
    // base, and "0x" and "&H" have no digits after the prefix.
    for (const char* bad : {"", "0x", "&H", "&B2", "-1", "1e3", "\"A\""}) {
        EXPECT_FALSE(parse_byte_count(bad, value)) << bad;
    }
}

}  // namespace
