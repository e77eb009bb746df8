#pragma once
// Intel HEX input: data records (00), the end record (01), extended segment
// and linear addresses (02, 04) and start addresses (03, 05), for images
// that lie within 64 KB. A pure parser over a byte source; the caller
// prints what it reports.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/image_reader.h"
#include "formats/input_source.h"

// A run of addresses no record filled; the image holds 0xFF there.
struct IntelHexGap {
    uint16_t first = 0;
    uint16_t last = 0;
};

struct IntelHexResult {
    bool ok = false;
    // On success: the bytes from the lowest record address on.
    std::vector<uint8_t> bytes;
    uint16_t start_address = 0;
    bool has_start_record = false;  // a 03 or 05 record gave the execute address
    uint16_t execute_address = 0;
    std::vector<IntelHexGap> gaps;
    // On failure: the offending line (empty when the file ended early), its
    // number, and the message to print after it.
    std::string line;
    uint64_t line_number = 0;
    std::string message;
};

IntelHexResult read_intel_hex_records(InputSource& source);

// True when the first character other than a blank, tab, CR or LF is ':'.
// Reads from the source; the caller reopens or rewinds it afterwards.
bool starts_like_intel_hex(InputSource& source);

// The reader of Intel HEX sources: the image from the lowest record address,
// gaps filled with 0xFF (a warning each); the first "/adr" value, else a
// start address record, is the execute address.
ReadOutcome read_intel_hex(InputSource& source, const ReaderOptions& options);

// The reader of ".HEX" and ".HX" sources: Intel HEX when the first
// character other than white space is ':', else PJ HEX.
ReadOutcome read_hex_source(InputSource& source, const ReaderOptions& options);

// The reader of ".IHX" and ".IHEX" sources: Intel HEX when the first
// character other than white space is ':', else a raw binary.
ReadOutcome read_ihx_source(InputSource& source, const ReaderOptions& options);
