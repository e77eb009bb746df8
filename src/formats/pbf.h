#pragma once
// PBF: a header line with the program name and the decimal start, end and
// execute addresses, then lines of hexadecimal bytes closed by the decimal
// sum of each line's bytes.
#include <cstdint>
#include <string>

#include "formats/image_reader.h"
#include "formats/image_writer.h"
#include "formats/path_style.h"

// The name written into PBF and BASIC DATA headers: the last component of
// output_name (after its last '\' or '/', and on Windows after a leading
// drive), upper-cased (a-z only), with ',' and control bytes (below 0x20,
// and 0x7F) turned into '_' and its extension replaced by ".EXE" when there
// is an execute address, else ".BIN".
std::string program_name(const std::string& output_name, uint16_t execute_address,
                         PathStyle style);

// Reads a PBF file; the addresses come from its header, not from "/adr".
ReadOutcome read_pbf(InputSource& source, const ReaderOptions& options);

// Writes the image as PBF, 120 bytes per data line, and a closing 0x1A.
WriteOutcome write_pbf(const WorkImage& image, const std::string& output_name,
                       const WriterOptions& options);
