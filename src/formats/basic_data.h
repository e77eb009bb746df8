#pragma once
// BASIC DATA and quick-loader forms: the image as numbered DATA lines of a
// BASIC program.
#include <cstdint>
#include <string>

#include "formats/image_reader.h"
#include "formats/image_writer.h"

// Reads every line holding DATA: hexadecimal pairs up to the first ',',
// then a hexadecimal checksum of the low byte of their sum. Addresses come
// from "/adr", or from the header that the writer puts first (the values
// of "/adr" still win).
ReadOutcome read_basic_data(InputSource& source, const ReaderOptions& options);

// The addresses of the writer's header "999 DATA NAME,&Hssss,&Heeee,&Hxxxx".
struct BasicHeader {
    uint16_t start = 0;
    uint16_t end = 0;
    uint16_t execute = 0;
};

// True when the first DATA line of source is such a header. Reads from the
// source; rewind it afterwards.
bool find_basic_header(InputSource& source, BasicHeader& header);

// Header line 999 with the name and hexadecimal addresses, then lines from
// 1000 of eight bytes each with a checksum, and a closing 0x1A.
WriteOutcome write_basic_data(const WorkImage& image, const std::string& output_name,
                              const WriterOptions& options);

// Header line 1000 with the decimal addresses, then lines from 1001 of 24
// bytes in four groups of six (the last padded with 00), and a closing 0x1A.
WriteOutcome write_quick_loader(const WorkImage& image, const std::string& output_name,
                                const WriterOptions& options);
