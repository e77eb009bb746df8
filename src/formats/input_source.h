#pragma once
// A byte stream that readers take their input from: an open file, or a block
// of memory (tests and fuzzing feed readers this way). It also carries the
// physical line number that the shared line readers keep.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// The most that byte-wise reading takes from a source: no text that long
// is needed for a 64 KB image, and a file that keeps growing while it is
// read must not be read forever.
constexpr uint64_t kSourceReadLimit = uint64_t{64} << 20;

struct InputSource {
    std::FILE* file = nullptr;        // when reading a file
    const uint8_t* data = nullptr;    // when reading memory
    size_t data_size = 0;
    size_t position = 0;              // read position in memory
    bool failed = false;              // a read error occurred on the file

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

// Why a file could not be opened as a source.
enum class OpenFailure {
    None,
    Missing,     // there is no file of that name
    NotRegular,  // a folder, FIFO, device or socket
    Unreadable,  // it exists but cannot be opened for reading
};

// Opens a regular file for binary reading. The open itself never blocks (a
// FIFO without a writer would otherwise wait for one); anything but a
// regular file is refused. On false, failure (when given) says why.
bool open_file_source(InputSource& source, const std::string& path,
                      OpenFailure* failure = nullptr);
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
