// No image reader takes a source read only in part for the whole image: a
// text source that passes the read limit, or one whose reading fails, is
// refused. The limit is lowered here so that the cases stay small.
#include "formats/source_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "formats/basic_data.h"
#include "formats/format_tables.h"
#include "formats/hex_formats.h"
#include "formats/pbf.h"
#include "formats/raw_binary.h"
#include "formats/text_dump.h"
#include "support/report_text.h"

namespace {

constexpr uint64_t kLimit = 300;

struct TextForm {
    const char* what;
    ImageReader reader;
    std::string first_line;  // a valid start of the source
    std::vector<uint16_t> load_addresses;  // the "/adr" values the form needs
};

const TextForm kTextForms[] = {
    {"pbf", read_pbf, "N,0,1,0\n0102,3\n", {}},
    {"bas", read_basic_data, "10 DATA 0102,03\n", {0}},
    {"pj hex", read_pj_hex, "0000 0102:03\n", {0}},
    {"text dump", read_text_dump, "0102\n", {0}},
};

struct Outcome {
    bool loaded;
    std::string messages;
};

Outcome read_from(ImageReader reader, InputSource& source,
                  const std::vector<uint16_t>& load_addresses = {0})
{
    const ReadOutcome outcome = reader(source, ReaderOptions{load_addresses, "p.txt"});
    return {outcome.loaded, report_text(outcome.report)};
}

Outcome read_with_limit(const TextForm& form, const std::string& input)
{
    InputSource source = memory_source(input);
    source.read_limit = kLimit;
    return read_from(form.reader, source, form.load_addresses);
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
        EXPECT_EQ(at_limit.loaded, true) << at_limit.messages;
        EXPECT_EQ(at_limit.messages, "");
        // After the end mark nothing is read, however much follows.
        const Outcome marked =
            read_with_limit(form, padded(form.first_line + "\x1A", 10 * kLimit, 'G'));
        EXPECT_EQ(marked.loaded, true) << marked.messages;
    }
}

TEST(SourceLimit, TextSourcesPastTheLimitAreRefused)
{
    for (const TextForm& form : kTextForms) {
        SCOPED_TRACE(form.what);
        const Outcome one_more = read_with_limit(form, padded(form.first_line, kLimit + 1, '\n'));
        EXPECT_EQ(one_more.loaded, false);
        EXPECT_EQ(one_more.messages, "Source file too large.\n");
        // A line cut by the limit is not judged: its fault is the size.
        std::string cut = padded(form.first_line, kLimit - 2, '\n') + "0102,03\n";
        const Outcome mid_line = read_with_limit(form, cut);
        EXPECT_EQ(mid_line.loaded, false);
        EXPECT_EQ(mid_line.messages, "Source file too large.\n");
    }
}

// A stream that delivers its first bytes and then fails, as a broken disk
// would: the read that meets the failure gives what came before it.
class FailingStream : public SourceStream {
public:
    explicit FailingStream(std::string before) : before_(std::move(before)) {}
    size_t read(uint8_t* out, size_t count, bool& failed) override
    {
        const size_t got = std::min(count, before_.size());
        before_.copy(reinterpret_cast<char*>(out), got);
        before_.erase(0, got);
        failed = got < count;
        return got;
    }
    bool size(uint64_t& size) override
    {
        size = 1000;
        return true;
    }
    bool seek(uint64_t) override { return true; }

private:
    std::string before_;
};

TEST(SourceReadError, EveryReaderRefusesASourceThatFailsToRead)
{
    const ImageReader readers[] = {read_pbf, read_basic_data, read_pj_hex, read_text_dump, read_binary};
    for (const ImageReader reader : readers) {
        InputSource source = stream_source(std::make_unique<FailingStream>(""));
        const Outcome outcome = read_from(reader, source);
        EXPECT_FALSE(outcome.loaded);
        // The PBF header is refused as a header that never came.
        const std::string expected = reader == read_pbf ? "PBF File Read Error.\n" : "File read error.\n";
        EXPECT_EQ(outcome.messages, expected);
    }
}

TEST(SourceReadError, AFailureAfterGoodLinesStillRefusesTheSource)
{
    for (const TextForm& form : kTextForms) {
        SCOPED_TRACE(form.what);
        InputSource source = stream_source(std::make_unique<FailingStream>(form.first_line));
        const Outcome outcome = read_from(form.reader, source);
        EXPECT_FALSE(outcome.loaded);
        EXPECT_EQ(outcome.messages, "File read error.\n");
    }
    InputSource binary = stream_source(std::make_unique<FailingStream>("0102"));
    EXPECT_EQ(read_from(read_binary, binary).messages, "File read error.\n");
}

}  // namespace
