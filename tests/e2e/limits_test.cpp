// The largest inputs: a full 64 KB image dense with references, whose
// listing is written in many blocks, and the longest chain of passes that
// "/s" can meet.
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <set>
#include <string>

#include "support/e2e_support.h"

namespace {


// JP, CAL and LDW one after another, each to a random address, then RTN up
// to the end of the 64 KB; targets collects every referenced address.
std::string dense_image(std::set<uint16_t>& targets)
{
    std::mt19937 random(61700);
    std::string bytes;
    for (unsigned i = 0; bytes.size() + 4 <= 65536; ++i) {
        const auto target = static_cast<uint16_t>(random());
        targets.insert(target);
        const char low = static_cast<char>(target & 0xFF);
        const char high = static_cast<char>(target >> 8);
        switch (i % 3) {
        case 0: bytes += std::string{'\x37', low, high}; break;
        case 1: bytes += std::string{'\x77', low, high}; break;
        default: bytes += std::string{'\xD1', '\x05', low, high}; break;
        }
    }
    bytes.resize(65536, '\xF7');
    return bytes;
}

TEST(Limits, FullImageDenseWithReferences)
{
    std::set<uint16_t> targets;
    TempFolder folder;
    folder.write("dense.bin", dense_image(targets));
    const ToolRun run = folder.run({"dense.bin", "/adr", "0"});
    EXPECT_EQ(run.console, kBanner + "Input : dense.bin \n PASS 1 END \n PASS 2 END\nDISASSEMBLY COMPLETE\n");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"dense.bin", "dense.lst"}));

    const std::string listing = folder.read("dense.lst");
    EXPECT_GT(listing.size(), 1000000u);  // written in many blocks
    EXPECT_EQ(listing.rfind(kBanner.substr(0, kBanner.size() - 1) + " - DISASSEMBLY LIST OF [dense.bin]\r\n", 0), 0u);
    const std::string tail = "\r\n START ADDRESS   = 0000h\r\n END ADDRESS     = FFFFh\r\n EXECUTE ADDRESS = 0000h\r\n";
    ASSERT_GT(listing.size(), tail.size());
    EXPECT_EQ(listing.substr(listing.size() - tail.size()), tail);

    // The map holds one entry per referenced address, in full.
    const size_t map = listing.find(" - MAP LIST OF [dense.bin]\r\n");
    ASSERT_NE(map, std::string::npos);
    const std::string map_text = listing.substr(map);
    const std::regex entry(":   [0-9A-F]{4}h");
    const auto count = std::distance(std::sregex_iterator(map_text.begin(), map_text.end(), entry),
                                     std::sregex_iterator());
    EXPECT_EQ(static_cast<size_t>(count), targets.size());
}

// Every JR goes two bytes back: starting at the execute address at the top,
// the start creeps down two bytes per pass, 32768 passes in all.
TEST(Limits, LongestChainOfPassesFromTheExecuteAddress)
{
    std::string chain;
    for (int i = 0; i < 32768; ++i) {
        chain += "\xB7\x83";
    }
    TempFolder folder;
    folder.write("chain.bin", chain);
    const ToolRun run = folder.run({"chain.bin", "/adr", "0", "&HFFFE", "/s"});
    EXPECT_EQ(run.exit_status, 0);
    const std::string end = " PASS 32768 END \n PASS 32769 END \n PASS 32770 END\nDISASSEMBLY COMPLETE\n";
    ASSERT_GT(run.console.size(), end.size());
    EXPECT_EQ(run.console.substr(run.console.size() - end.size()), end);
    const std::string listing = folder.read("chain.lst");
    // Decoding ends up at the first byte: the body begins with its label.
    EXPECT_NE(listing.find("[chain.bin]\r\n0000: \t\t\tLBL0000:\r\n0000: B783\t"), std::string::npos);
}

}  // namespace
