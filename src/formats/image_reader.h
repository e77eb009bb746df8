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

struct ReadOutcome {
    bool loaded = false;  // false: the report ends with the reason
    WorkImage image;      // whole only when loaded
    Report report;        // the messages of the reading, in the order they arose
};

using ImageReader = ReadOutcome (*)(InputSource& source, const ReaderOptions& options);

// Sets the start and execute addresses of an image from the "/adr" values;
// false, after "Address not defined.", when none was given.
bool take_load_addresses(const ReaderOptions& options, ReadOutcome& outcome);
