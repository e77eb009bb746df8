#include "formats/input_source.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Bytes taken from a stream at a time.
constexpr size_t kStreamBlock = 16384;

// Takes the stream's next block into the buffer; false when none came.
bool refill(InputSource& source)
{
    if (source.stream == nullptr || source.stream_ended) {
        return false;
    }
    if (source.buffer.empty()) {
        source.buffer.resize(kStreamBlock);
    }
    const size_t got = source.stream->read(source.buffer.data(), source.buffer.size(), source.failed);
    // A short block is the end, as with a file: what is added to it later
    // is not read.
    source.stream_ended = got < source.buffer.size();
    source.data = source.buffer.data();
    source.data_size = got;
    source.position = 0;
    return got > 0;
}

// One byte with no limit; -1 at the end.
int next_raw_byte(InputSource& source)
{
    if (source.position >= source.data_size && !refill(source)) {
        return -1;
    }
    return source.data[source.position++];
}

}  // namespace

InputSource memory_source(const void* data, size_t size)
{
    InputSource source;
    source.data = static_cast<const uint8_t*>(data);
    source.data_size = size;
    return source;
}

InputSource memory_source(const std::string& text)
{
    return memory_source(text.data(), text.size());
}

InputSource stream_source(std::unique_ptr<SourceStream> stream)
{
    InputSource source;
    source.stream = std::move(stream);
    return source;
}

void close_source(InputSource& source)
{
    source.stream.reset();
    source.data = nullptr;
    source.data_size = 0;
    source.position = 0;
}

int source_get(InputSource& source)
{
    if (source.bytes_taken >= source.read_limit) {
        // One byte beyond the limit shows that the source is too large; it
        // is not delivered.
        if (!source.too_large && next_raw_byte(source) >= 0) {
            source.too_large = true;
        }
        return -1;
    }
    const int c = next_raw_byte(source);
    if (c >= 0) {
        ++source.bytes_taken;
    }
    return c;
}

size_t source_read(InputSource& source, uint8_t* out, size_t count)
{
    size_t got = 0;
    if (source.position < source.data_size) {
        got = std::min(count, source.data_size - source.position);
        std::memcpy(out, source.data + source.position, got);
        source.position += got;
    }
    if (got < count && source.stream != nullptr && !source.stream_ended) {
        const size_t wanted = count - got;
        const size_t more = source.stream->read(out + got, wanted, source.failed);
        source.stream_ended = more < wanted;
        got += more;
    }
    return got;
}

bool source_size(InputSource& source, uint64_t& size)
{
    if (source.stream != nullptr) {
        return source.stream->size(size);
    }
    size = source.data_size;
    return true;
}

bool source_seek(InputSource& source, uint64_t position)
{
    if (source.stream != nullptr) {
        if (!source.stream->seek(position)) {
            return false;
        }
        source.data_size = 0;
        source.position = 0;
        source.stream_ended = false;
        return true;
    }
    if (position > source.data_size) {
        return false;
    }
    source.position = static_cast<size_t>(position);
    return true;
}

bool rewind_source(InputSource& source)
{
    source.bytes_taken = 0;
    source.too_large = false;
    source.line_counter = 0;
    source.next_line = 1;
    source.after_cr = false;
    return source_seek(source, 0);
}
