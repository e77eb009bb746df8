#pragma once
// What every image reader takes and gives back. A reader fills an image
// from a byte source; it prints nothing and opens nothing: its messages come
// back in a report for the run to print.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/input_source.h"
#include "formats/report.h"
#include "formats/work_image.h"

struct ReaderOptions {
    std::vector<uint16_t> load_addresses;  // every "/adr" value, in order
    std::string source_name;               // the source as named on the command line
    uint64_t skip = 0;                     // raw binaries: the first byte read
    uint64_t length_limit = UINT64_MAX;    // raw binaries: the most bytes read
};

// Why a reader refused its source, for the line on standard error that the
// run prints after the report: the message, and the line of a text source
// the refusal stands on (0 when it stands on none).
struct Refusal {
    uint64_t line = 0;
    std::string message;
    // What explains the message, each a line of its own after it.
    std::vector<std::string> notes;
};

struct ReadOutcome {
    bool loaded = false;  // false: the report ends with the reason
    WorkImage image;      // whole only when loaded
    Report report;        // the messages of the reading, in the order they arose
    Refusal refusal;      // empty when the reader named its refusal in the report itself
    bool read_raw = false;  // the bytes were read as a raw binary, cut by --skip and --length
};

// The reader refuses its source: the message and a line end on the
// console, and the refusal noted with line.
void refuse(ReadOutcome& outcome, uint64_t line, const char* format, ...) HD61_PRINTF(3, 4);
// As refuse, with the console message led by "Line N:" for line N.
void refuse_at_line(ReadOutcome& outcome, uint64_t line, const char* format, ...)
    HD61_PRINTF(3, 4);

using ImageReader = ReadOutcome (*)(InputSource& source, const ReaderOptions& options);

// Sets the start and execute addresses of an image from the "/adr" values;
// false, after "Address not defined.", when none was given.
bool take_load_addresses(const ReaderOptions& options, ReadOutcome& outcome);

// Warns when "/adr" gave more values than the form reads: used is how many
// it reads, and why says where the rest come from.
void warn_unread_load_addresses(const ReaderOptions& options, size_t used, const char* why,
                                ReadOutcome& outcome);
