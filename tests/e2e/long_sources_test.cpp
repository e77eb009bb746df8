// Long text sources through the real binary: line numbers far past 65535,
// text dump lines of any length, and sources too large to hold an image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e_support.h"

namespace {

const std::string kBanner = "HD61700 DISASSEMBLER FOR DOS Rev 0.30\n";

std::string repeat(const std::string& piece, size_t count)
{
    std::string text;
    text.reserve(piece.size() * count);
    for (size_t i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

struct LongRun {
    const char* what;
    std::string source;
    std::string content;
    std::vector<std::string> switches;
    std::string console;  // after the banner and the "Input" line
};

void expect_refused(const LongRun& row)
{
    SCOPED_TRACE(row.what);
    TempFolder folder;
    folder.write(row.source, row.content);
    std::vector<std::string> args{row.source};
    args.insert(args.end(), row.switches.begin(), row.switches.end());
    const ToolRun run = folder.run(args);
    EXPECT_EQ(run.console, kBanner + "Input : " + row.source + " \n" + row.console);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{row.source});
}

// The "Line %d:" messages count every physical line, with LF, CR LF and CR
// ends alike, and do not wrap at 65536.
TEST(LongSources, LineNumbersPast65535)
{
    const size_t lines = 70000;
    const LongRun rows[] = {
        {"bas sum error", "p.bas", repeat("10 REM\r\n", lines) + "20 DATA 01,02\r\n", {"/adr", "0", "/pj"},
         "20DATA01,02\nLine 70001:Sum Error. 2 1 2\n"},
        {"bas after 65536 empty lines", "p.bas", repeat("\n", 65536) + "20 DATA 01,02\n", {"/adr", "0", "/pj"},
         "20DATA01,02\nLine 65537:Sum Error. 2 1 2\n"},
        {"hex sum error", "p.HEX", repeat("100000\r", lines) + "1000 01:02\r", {"/pj"},
         "100001:02\nLine 70001:Sum Error. 2 1 2\n"},
        {"hex address gap", "p.HEX", repeat("100000\r\n", 131072) + "1001 01:01\r\n", {"/pj"},
         "100101:01\nLine 131073:Illigal Address 1000 1001\n"},
    };
    for (const LongRun& row : rows) {
        expect_refused(row);
    }
}

}  // namespace
