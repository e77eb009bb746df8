// No image reader takes a source read only in part for the whole image: a
// text source that passes the read limit, or one whose reading fails, is
// refused. The limit is lowered here so that the cases stay small.
#include "formats/source_checks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "formats/basic_data.h"
#include "formats/format_tables.h"
#include "formats/hex_formats.h"
#include "formats/loader.h"
#include "formats/pbf.h"
#include "formats/text_dump.h"
#include "support/e2e_support.h"

namespace {

constexpr uint64_t kLimit = 300;

struct TextForm {
    const char* what;
    ImageReader reader;
    std::string first_line;  // a valid start of the source
};

const TextForm kTextForms[] = {
    {"pbf", read_pbf, "N,0,1,0\n0102,3\n"},
    {"bas", read_basic_data, "10 DATA 0102,03\n"},
    {"pj hex", read_pj_hex, "0000 0102:03\n"},
    {"text dump", read_text_dump, "0102\n"},
};

struct Outcome {
    int result;
    std::string console;
};

Outcome read_with_limit(const TextForm& form, const std::string& input)
{
    std::ostringstream console;
    RunContext ctx(console);
    ctx.options.load_addresses = {0};
    InputSource source = memory_source(input);
    source.read_limit = kLimit;
    const int result = form.reader(ctx, source);
    return {result, console.str()};
}

std::string padded(const std::string& start, uint64_t size, char filler)
{
    std::string text = start;
    text.resize(size, filler);
    return text;
}

TEST(SourceLimit, TextSourcesUpToTheLimitAreRead)
{
    for (const TextForm& form : kTextForms) {
        SCOPED_TRACE(form.what);
        const Outcome at_limit = read_with_limit(form, padded(form.first_line, kLimit, '\n'));
        EXPECT_EQ(at_limit.result, 0) << at_limit.console;
        EXPECT_EQ(at_limit.console, "");
        // After the end mark nothing is read, however much follows.
        const Outcome marked =
            read_with_limit(form, padded(form.first_line + "\x1A", 10 * kLimit, 'G'));
        EXPECT_EQ(marked.result, 0) << marked.console;
    }
}

TEST(SourceLimit, TextSourcesPastTheLimitAreRefused)
{
    for (const TextForm& form : kTextForms) {
        SCOPED_TRACE(form.what);
        const Outcome one_more = read_with_limit(form, padded(form.first_line, kLimit + 1, '\n'));
        EXPECT_EQ(one_more.result, 1);
        EXPECT_EQ(one_more.console, "Source file too large.\n");
        // A line cut by the limit is not judged: its fault is the size.
        std::string cut = padded(form.first_line, kLimit - 2, '\n') + "0102,03\n";
        const Outcome mid_line = read_with_limit(form, cut);
        EXPECT_EQ(mid_line.result, 1);
        EXPECT_EQ(mid_line.console, "Source file too large.\n");
    }
}

// A stream opened for writing fails on every read, as a broken disk would.
TEST(SourceReadError, EveryReaderRefusesASourceThatFailsToRead)
{
    TempFolder folder;
    folder.write("p.txt", "0102\n");
    const ImageReader readers[] = {read_pbf, read_basic_data, read_pj_hex, read_text_dump, read_binary};
    for (const ImageReader reader : readers) {
        std::ostringstream console;
        RunContext ctx(console);
        ctx.options.load_addresses = {0};
        InputSource source;
        source.file = std::fopen(folder.file("p.txt").c_str(), "ab");
        ASSERT_NE(source.file, nullptr);
        const int result = reader(ctx, source);
        close_source(source);
        EXPECT_EQ(result, 1);
        // The PBF header is refused as a header that never came.
        const std::string expected = reader == read_pbf ? "PBF File Read Error.\n" : "File read error.\n";
        EXPECT_EQ(console.str(), expected);
    }
}

}  // namespace
