// "--xref" through the real binary, on generated programs whose every
// reference the test records itself as it lays the bytes down: each label
// line (and each EQU line of the source file) must list exactly the lines
// that the test made refer to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/e2e_support.h"

namespace {

constexpr uint16_t kOrigin = 0x7000;
constexpr uint16_t kOutsideTable = 0x0100;  // TBL: a word area below the image
constexpr uint16_t kOutsideRoutine = 0x0300;  // OUT: a routine in ROM
constexpr int kCalled = 0, kJumped = 1, kReferred = 2;

struct Program {
    std::string bytes;
    uint16_t table = 0;  // WORDS: a word area after the code
    uint16_t entry = 0;  // ENTRY: a named instruction
    // Who refers to what, by kind: the test's own record.
    std::map<uint16_t, std::array<std::set<uint16_t>, 3>> references;
    std::set<uint16_t> labelled;  // addresses whose label begins a line
    std::string symbols;
};

uint16_t relative_byte(int distance)
{
    return static_cast<uint16_t>(distance >= 0 ? distance : 0x80 | -distance);
}

// A program of CAL, JP, JR, LDW and "LD $5,$31,JR" instructions between
// RTN bytes, then a word area. Branches go to instruction starts, one start
// is called from many places, data references go to starts, into the word
// area or into the table below the image.
Program make_program(unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<char> kinds;
    std::vector<uint16_t> starts;
    uint16_t at = kOrigin;
    const char kKinds[] = "CJRSDNN";
    for (int i = 0; i < 150; ++i) {
        const char kind = kKinds[random() % 7];
        kinds.push_back(kind);
        starts.push_back(at);
        at = static_cast<uint16_t>(at + (kind == 'N' ? 1 : kind == 'R' ? 2 : kind == 'D' ? 4 : 3));
    }
    Program program;
    program.table = at;
    program.entry = starts[random() % starts.size()];
    const uint16_t popular = starts[random() % starts.size()];
    const auto any_start = [&] { return random() % 4 == 0 ? popular : starts[random() % starts.size()]; };
    // A start within reach of a relative displacement counted from base.
    const auto near_start = [&](uint16_t base) {
        std::vector<uint16_t> near;
        for (uint16_t start : starts) {
            if (start + 127 >= base && start <= base + 127) near.push_back(start);
        }
        return near[random() % near.size()];
    };
    const auto refer = [&](uint16_t target, int kind, uint16_t from) {
        program.references[target][kind].insert(from);
    };
    std::string& b = program.bytes;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const uint16_t from = starts[i];
        uint16_t target = 0;
        switch (kinds[i]) {
        case 'C':
        case 'J':
            target = random() % 10 == 0 ? kOutsideRoutine : any_start();
            b += kinds[i] == 'C' ? '\x77' : '\x37';
            b += static_cast<char>(target & 0xFF);
            b += static_cast<char>(target >> 8);
            refer(target, kinds[i] == 'C' ? kCalled : kJumped, from);
            break;
        case 'R':  // JR: the displacement counts from the instruction's address + 1
            target = near_start(from + 1);
            b += '\xB0';
            b += static_cast<char>(relative_byte(target - (from + 1)));
            refer(target, kJumped, from);
            break;
        case 'S':  // LD $5,$31,JR: from the address + 2
            target = near_start(from + 2);
            b += "\x02\x85";
            b += static_cast<char>(relative_byte(target - (from + 2)));
            refer(target, kJumped, from);
            break;
        case 'D': {
            const unsigned where = random() % 3;
            if (where == 0) {
                target = any_start();
                refer(target, kReferred, from);
            } else if (where == 1) {
                target = static_cast<uint16_t>(program.table + 2 * (random() % 16));
                refer(target, kReferred, from);
            } else {  // named TBL+offset: the reference is TBL's
                target = static_cast<uint16_t>(kOutsideTable + random() % 0x100);
                refer(kOutsideTable, kReferred, from);
            }
            b += "\xD1\x05";
            b += static_cast<char>(target & 0xFF);
            b += static_cast<char>(target >> 8);
            break;
        }
        default:
            b += '\xF7';
        }
    }
    b += std::string(32, '\0');
    for (const auto& [target, kinds_of] : program.references) {
        if (target >= kOrigin) program.labelled.insert(target);
    }
    program.labelled.insert({kOrigin, program.entry, program.table});
    std::ostringstream symbols;
    symbols << "TBL: SAW &H0100,&H01FF,4 ;table\n"
            << "OUT: EQU &H0300 ;rom\n"
            << "ENTRY: EQU " << program.entry << " ;entry\n"
            << "WORDS: SAW " << program.table << "," << program.table + 31 << " ;words\n";
    program.symbols = symbols.str();
    return program;
}

// The test's own text for the references to target.
std::string expected_references(const Program& program, uint16_t target)
{
    static const char* const kPhrases[] = {"called from", "jumped from", "referred from"};
    const auto found = program.references.find(target);
    std::string text;
    if (found == program.references.end()) return text;
    for (int kind = 0; kind < 3; ++kind) {
        const std::set<uint16_t>& from = found->second[kind];
        if (from.empty()) continue;
        text += text.empty() ? "" : "  ";
        text += kPhrases[kind];
        size_t shown = 0;
        for (uint16_t address : from) {
            if (shown++ == 8) break;
            char hex[8];
            std::snprintf(hex, sizeof hex, " %04X", address);
            text += hex;
        }
        if (from.size() > 8) text += " +" + std::to_string(from.size() - 8);
    }
    return text;
}

std::string joined(const std::string& comment, const std::string& references)
{
    if (comment.empty()) return references;
    return references.empty() ? comment : comment + "  " + references;
}

std::string symbol_comment(const Program& program, uint16_t address)
{
    if (address == program.entry) return "entry";
    if (address == program.table) return "words";
    return "";
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Label lines of a listing (with an address) or a source file: address (0
// in a source file) and comment, in order.
std::vector<std::pair<uint16_t, std::string>> label_lines(const std::string& text, bool source)
{
    static const std::regex kListing("^([0-9A-F]{4}): \t\t\t[A-Za-z0-9_@]+:\t?(?:\t\t\t\t; (.*))?$");
    static const std::regex kSource("^[A-Za-z0-9_@]+:\t?(?:\t\t\t\t; (.*))?$");
    std::vector<std::pair<uint16_t, std::string>> found;
    for (const std::string& line : lines_of(text)) {
        std::smatch match;
        if (!source && std::regex_match(line, match, kListing)) {
            found.emplace_back(static_cast<uint16_t>(std::stoul(match[1], nullptr, 16)), match[2]);
        } else if (source && std::regex_match(line, match, kSource)) {
            found.emplace_back(0, match[1]);
        }
    }
    return found;
}

TEST(CrossReferencesE2E, EveryLabelLineListsTheLinesThatReferToIt)
{
    std::string every_comment;  // the programs must show each form somewhere
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Program program = make_program(seed);
        TempFolder folder;
        folder.write("p.bin", program.bytes);
        folder.write("p.sym", program.symbols);
        const std::vector<std::string> args{"p.bin", "/adr", "0x7000", "0x7000", "--symbols",
                                            "p.sym", "--xref"};
        ASSERT_EQ(folder.run(args).exit_status, 0);
        const auto listed = label_lines(folder.read("p.lst"), false);
        std::set<uint16_t> seen;
        for (const auto& [address, comment] : listed) {
            seen.insert(address);
            every_comment += comment + "\n";
            EXPECT_EQ(comment, joined(symbol_comment(program, address),
                                      expected_references(program, address)))
                << "label line at " << address;
        }
        EXPECT_EQ(seen, program.labelled);

        // The source file: the same comments on its label lines, and those of
        // the labels outside the image on their EQU lines.
        std::vector<std::string> source_args = args;
        source_args.push_back("/nc");
        ASSERT_EQ(folder.run(source_args).exit_status, 0);
        const std::string source = folder.read("p.s");
        const auto sourced = label_lines(source, true);
        ASSERT_EQ(sourced.size(), listed.size());
        for (size_t i = 0; i < listed.size(); ++i) {
            EXPECT_EQ(sourced[i].second, listed[i].second);
        }
        const std::vector<std::string> lines = lines_of(source);
        const auto has_line = [&](const std::string& line) {
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        };
        EXPECT_TRUE(has_line("TBL:\tEQU\t&H0100\t;" +
                             joined("table", expected_references(program, kOutsideTable))));
        if (program.references.count(kOutsideRoutine) != 0) {
            EXPECT_TRUE(has_line("OUT:\tEQU\t&H0300\t;" +
                                 joined("rom", expected_references(program, kOutsideRoutine))));
        }
    }
    for (const char* form : {"entry  called from", "words  referred from", "called from",
                             "jumped from", "referred from", " +"}) {
        EXPECT_NE(every_comment.find(form), std::string::npos) << form;
    }
}

// Labels inside an instruction ("/lo") are defined by EQU lines, which
// carry the references as the label lines do.
TEST(CrossReferencesE2E, EquLinesOfInnerLabels)
{
    TempFolder folder;
    // JP &H7001 and CAL &H7005: both into the instruction itself.
    folder.write("p.bin", std::string("\x37\x01\x70\x77\x05\x70\xF7", 7));
    ASSERT_EQ(folder.run({"p.bin", "/adr", "0x7000", "0x7000", "/lo", "/nc", "--xref",
                          "--no-symbols"})
                  .exit_status,
              0);
    EXPECT_EQ(folder.read("p.s"),
              crlf("\n;" + kBannerText + " - DISASSEMBLY LIST OF [p.bin]\n\n"
                   "LBL7001:\tEQU\tSTART+1\t;jumped from 7000\n"
                   "MDL7005:\tEQU\t&H7005\t;called from 7003\n"
                   "\nORG\t&H7000\n\nSTART\tSTART\n\n"
                   "START:\t\n\tJP\tLBL7001\n\tCAL\tMDL7005\n\tRTN\t\n"));
}

// "/m" cuts LDW $55,&H0070 before the call target inside it and decodes
// JP START from there: the listing's lines refer, not the analysis's.
TEST(CrossReferencesE2E, CutInstructionsReferToWhatTheListingShows)
{
    TempFolder folder;
    // CAL &H7004; LDW with the bytes 37 00 70 (JP &H7000) from 0x7004; RTN.
    folder.write("p.bin", std::string("\x77\x04\x70\xD1\x37\x00\x70\xF7\x77\x04\x70", 11));
    ASSERT_EQ(folder.run({"p.bin", "/adr", "0x7000", "0x7000", "/m", "--xref", "--no-symbols"})
                  .exit_status,
              0);
    const auto lines = label_lines(folder.read("p.lst"), false);
    EXPECT_EQ(lines, (std::vector<std::pair<uint16_t, std::string>>{
                         {0x7000, "jumped from 7004"}, {0x7004, "called from 7000 7008"}}));
}

// Without "--xref" nothing changes, and with it only label lines and EQU
// lines grow a comment: every other line stays as it was.
TEST(CrossReferencesE2E, OnlyLabelAndEquLinesChange)
{
    const Program program = make_program(11);
    TempFolder folder;
    folder.write("p.bin", program.bytes);
    folder.write("p.sym", program.symbols);
    for (const char* mode : {"/ntab", "/nc"}) {
        SCOPED_TRACE(mode);
        const std::vector<std::string> args{"p.bin", "/adr", "0x7000", "0x7000", "--symbols",
                                            "p.sym", mode};
        const std::string output = std::string(mode) == "/nc" ? "p.s" : "p.lst";
        ASSERT_EQ(folder.run(args).exit_status, 0);
        const std::vector<std::string> plain = lines_of(folder.read(output));
        std::vector<std::string> xref_args = args;
        xref_args.push_back("--xref");
        ASSERT_EQ(folder.run(xref_args).exit_status, 0);
        const std::vector<std::string> crossed = lines_of(folder.read(output));
        ASSERT_EQ(crossed.size(), plain.size());
        size_t grown = 0;
        for (size_t i = 0; i < plain.size(); ++i) {
            if (crossed[i] == plain[i]) continue;
            ++grown;
            EXPECT_EQ(crossed[i].compare(0, plain[i].size(), plain[i]), 0) << crossed[i];
            EXPECT_NE(crossed[i].find("from ", plain[i].size()), std::string::npos) << crossed[i];
        }
        EXPECT_GT(grown, 10u);
    }
}

}  // namespace
