#pragma once
// BASIC DATA and quick-loader forms: the image as numbered DATA lines of a
// BASIC program.
#include <string>

#include "app/run_context.h"
#include "formats/input_source.h"

// Reads every line holding DATA: hexadecimal pairs up to the first ',',
// then a hexadecimal checksum of the low byte of their sum. Addresses come
// from "/adr".
int read_basic_data(RunContext& ctx, InputSource& source);

// Header line 999 with the name and hexadecimal addresses, then lines from
// 1000 of eight bytes each with a checksum, and a closing 0x1A.
int write_basic_data(RunContext& ctx, std::string& out);

// Header line 1000 with the decimal addresses, then lines from 1001 of 24
// bytes in four groups of six (the last padded with 00), and a closing 0x1A.
int write_quick_loader(RunContext& ctx, std::string& out);
