#pragma once
// PBF: a header line with the program name and the decimal start, end and
// execute addresses, then lines of hexadecimal bytes closed by the decimal
// sum of each line's bytes.
#include <cstdint>
#include <string>

#include "app/run_context.h"
#include "formats/input_source.h"

// The name written into PBF and BASIC DATA headers: the last component of
// output_name (after its last '\' or '/'), upper-cased (a-z only), with ','
// and control bytes (below 0x20, and 0x7F) turned into '_' and its extension
// replaced by ".EXE" when there is an execute address, else ".BIN".
std::string program_name(const std::string& output_name, uint16_t execute_address);

// Reads a PBF file; the addresses come from its header.
int read_pbf(RunContext& ctx, InputSource& source);

// Writes the image as PBF, 120 bytes per data line, and a closing 0x1A.
int write_pbf(RunContext& ctx, std::string& out);
