/*
 * Checks that an input source gives the same bytes whether it is fed by a stream or by memory,
 * read byte by byte or in blocks. A test stream hands out a known pattern, counts how often it is
 * asked and grows once its end has been met. That makes it visible if the source asks again after
 * the end, or if a seek fails to read afresh. The read limit and closing are checked through the
 * same byte reader.
 */
#include "formats/input_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// A stream over a text that counts its reads; once its end is read it
// grows by a few bytes (as a file may), which it hands out if asked again.
class TextStream : public SourceStream {
public:
    // The counter belongs to the test, because the stream itself is handed over to the source and
    // the test still needs the count.
    TextStream(std::string text, int* reads) : text_(std::move(text)), reads_(reads) {}
    size_t read(uint8_t* out, size_t count, bool&) override
    {
        ++*reads_;
        // The subtraction cannot wrap, since seek refuses a position beyond the text and reads
        // stop at its end.
        const size_t got = std::min(count, text_.size() - position_);
        text_.copy(reinterpret_cast<char*>(out), got, position_);
        position_ += got;
        // Growth comes after the copy and only on a short read, so this call still reports the old
        // end and a later one would find the new bytes.
        if (got < count && !grown_) {
            text_ += "grown";
            grown_ = true;
        }
        return got;
    }
    bool size(uint64_t& size) override
    {
        size = text_.size();
        return true;
    }
    bool seek(uint64_t position) override
    {
        if (position > text_.size()) {
            return false;
        }
        position_ = static_cast<size_t>(position);
        return true;
    }

private:
    std::string text_;
    size_t position_ = 0;
    bool grown_ = false;
    int* reads_;
};

std::string pattern(size_t count)
{
    std::string text(count, '\0');
    for (size_t i = 0; i < count; ++i) {
        // The first term alone repeats every 256 bytes; the second shifts it, so a misplaced block
        // shows. Byte 0 is 0, while byte 256 is 1.
        text[i] = static_cast<char>(i * 31 + i / 251);
    }
    return text;
}

// Stops early at the end of the input, so asking for more than there is tests the end as well.
std::string take_bytes(InputSource& source, size_t count)
{
    std::string taken;
    for (size_t i = 0; i < count; ++i) {
        const int c = source_get(source);
        if (c < 0) {
            break;
        }
        taken += static_cast<char>(c);
    }
    return taken;
}

TEST(StreamSource, DeliversEveryByteAcrossBlocksAndStopsAtTheEnd)
{
    const std::string text = pattern(40000);
    int reads = 0;
    InputSource source = stream_source(std::make_unique<TextStream>(text, &reads));
    EXPECT_EQ(take_bytes(source, 50000), text);
    const int reads_at_end = reads;
    // What the stream would give after its end is never asked for.
    EXPECT_EQ(source_get(source), -1);
    EXPECT_EQ(source_get(source), -1);
    EXPECT_EQ(reads, reads_at_end);
    EXPECT_FALSE(source.too_large);
    EXPECT_FALSE(source.failed);
}

TEST(StreamSource, BlockReadsSeeksAndByteReadsMix)
{
    const std::string text = pattern(40000);
    int reads = 0;
    InputSource source = stream_source(std::make_unique<TextStream>(text, &reads));
    std::string mixed = take_bytes(source, 10);
    std::string block(30000, '\0');
    ASSERT_EQ(source_read(source, reinterpret_cast<uint8_t*>(block.data()), block.size()),
              block.size());
    // 10 bytes, a block of 30000 and the remaining 9990 make up the 40000.
    mixed += block + take_bytes(source, 50000);
    EXPECT_EQ(mixed, text);

    // A seek reads the stream afresh, as it would a file, and so meets
    // what was added to it after its end was read.
    ASSERT_TRUE(source_seek(source, 39990));
    EXPECT_EQ(take_bytes(source, 100), text.substr(39990) + "grown");
    uint64_t size = 0;
    ASSERT_TRUE(source_size(source, size));
    EXPECT_EQ(size, text.size() + 5);
    // 1u << 20 is 1048576, far beyond the 40005 bytes now there.
    EXPECT_FALSE(source_seek(source, 1u << 20));
}

TEST(StreamSource, TheReadLimitHoldsForStreamsAsForMemory)
{
    const std::string text = pattern(40000);
    int reads = 0;
    InputSource stream = stream_source(std::make_unique<TextStream>(text, &reads));
    InputSource memory = memory_source(text);
    for (InputSource* source : {&stream, &memory}) {
        source->read_limit = 20000;
        EXPECT_EQ(take_bytes(*source, 50000), text.substr(0, 20000));
        EXPECT_TRUE(source->too_large);
    }
    // A limit equal to the input's length is no excess: too_large needs input beyond the limit.
    InputSource exact = memory_source(text);
    exact.read_limit = text.size();
    EXPECT_EQ(take_bytes(exact, 50000), text);
    EXPECT_FALSE(exact.too_large);
}

TEST(StreamSource, ClosingReleasesTheStream)
{
    int reads = 0;
    InputSource source = stream_source(std::make_unique<TextStream>("abc", &reads));
    EXPECT_EQ(source_get(source), 'a');
    close_source(source);
    EXPECT_EQ(source.stream, nullptr);
    // The bytes 'b' and 'c' were not yet taken, but closing drops them too.
    EXPECT_EQ(source_get(source), -1);
}

}  // namespace
