#pragma once
// PJ HEX (address, eight bytes and a checksum per line; read and written)
// and Intel HEX (16-bit data records; written only).
#include <string>

#include "formats/image_reader.h"
#include "formats/image_writer.h"

// Reads PJ HEX lines, which must follow each other without gaps; the first
// line's address is the start address, the first "/adr" value the execute
// address.
ReadOutcome read_pj_hex(InputSource& source, const ReaderOptions& options);

// Why the HEX readers read one "/adr" value only, for the warning about more.
inline constexpr const char* kHexAddressRule =
    "the first is the execute address, and the lines give the rest";

// Lines "AAAA " + up to eight bytes + ":SS", then a closing 0x1A.
WriteOutcome write_pj_hex(const WorkImage& image, const std::string& output_name,
                          const WriterOptions& options);

// Data records of up to 16 bytes, the end record, then a closing 0x1A.
WriteOutcome write_intel_hex(const WorkImage& image, const std::string& output_name,
                             const WriterOptions& options);
