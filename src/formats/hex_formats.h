#pragma once
// PJ HEX (address, eight bytes and a checksum per line; read and written)
// and Intel HEX (16-bit data records; written only).
#include <string>

#include "app/run_context.h"
#include "formats/input_source.h"

// Reads PJ HEX lines, which must follow each other without gaps; the first
// line's address is the start address, the first "/adr" value the execute
// address.
int read_pj_hex(RunContext& ctx, InputSource& source);

// Lines "AAAA " + up to eight bytes + ":SS", then a closing 0x1A.
int write_pj_hex(RunContext& ctx, std::string& out);

// Data records of up to 16 bytes, the end record, then a closing 0x1A.
int write_intel_hex(RunContext& ctx, std::string& out);
