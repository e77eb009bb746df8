#pragma once
// A byte stream that readers take their input from: a block of memory, or a
// SourceStream that the run supplies over an open file. A stream is read in
// blocks into the source's buffer, so that taking one byte at a time stays
// cheap and a long text is never held whole. The source also carries the
// physical line number that the shared line readers keep.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The most that byte-wise reading takes from a source: no text that long
// is needed for a 64 KB image, and a file that keeps growing while it is
// read must not be read forever.
constexpr uint64_t kSourceReadLimit = uint64_t{64} << 20;

// Where the bytes of a source that is not held in memory come from.
class SourceStream {
public:
    virtual ~SourceStream() = default;
    // Up to count bytes from the read position into out; how many were read.
    // Fewer than count only at the end or after a read error, which sets
    // failed.
    virtual size_t read(uint8_t* out, size_t count, bool& failed) = 0;
    // Total size in bytes; false when it cannot be found.
    virtual bool size(uint64_t& size) = 0;
    // Moves the read position; false when that is not possible.
    virtual bool seek(uint64_t position) = 0;
};

struct InputSource {
    std::unique_ptr<SourceStream> stream;  // null when reading memory
    // The bytes at hand: the whole memory block, or the stream's last block.
    const uint8_t* data = nullptr;
    size_t data_size = 0;
    size_t position = 0;          // next byte of data
    std::vector<uint8_t> buffer;  // holds the stream's block
    bool stream_ended = false;    // the stream gave its last bytes: it is not read again
    bool failed = false;          // a read error occurred on the stream

    // source_get delivers at most read_limit bytes; a byte beyond them sets
    // too_large and reads as the end of the input.
    uint64_t read_limit = kSourceReadLimit;
    uint64_t bytes_taken = 0;
    bool too_large = false;

    // Physical line number (from 1) on which the line last returned by the
    // shared line readers began; 0 before the first line. Wide enough that
    // it never wraps, whatever the length of the source.
    uint64_t line_counter = 0;
    // Line-numbering state of the line readers.
    uint64_t next_line = 1;  // physical line of the next byte
    bool after_cr = false;   // the last byte read was a CR (a following LF belongs to it)
};

InputSource memory_source(const void* data, size_t size);
InputSource memory_source(const std::string& text);
// The source keeps a pointer into the text, so a temporary would dangle.
InputSource memory_source(std::string&& text) = delete;
// A source that reads stream, which it owns from now on.
InputSource stream_source(std::unique_ptr<SourceStream> stream);
// Ends the reading: the stream (and the file behind it) is released.
void close_source(InputSource& source);

// The next byte, or -1 at the end, on a read error (failed) or after
// read_limit bytes (too_large, when more would follow).
int source_get(InputSource& source);
// Reads up to count bytes; returns how many were read. Block reads are
// bounded by their callers and do not count toward read_limit.
size_t source_read(InputSource& source, uint8_t* out, size_t count);
// Total size in bytes; false when it cannot be found.
bool source_size(InputSource& source, uint64_t& size);
// Moves the read position; false when that is not possible.
bool source_seek(InputSource& source, uint64_t position);
// Back to the first byte, with the read count and line numbers as before
// the first read: for readers that look ahead before they read.
bool rewind_source(InputSource& source);
