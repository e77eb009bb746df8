#pragma once
// Reading the optional symbol file "symbol.h" of a disassembly run.
#include <cstdint>
#include <string>

#include "app/run_context.h"

// Reads "symbol.h" from the current folder into ctx.labels. 2 when the
// whole file was read, 0 when there is none (nothing is printed then),
// otherwise the code that stopped the reading, reported on the console.
uint16_t read_symbol_file(RunContext& ctx);

// As read_symbol_file, with "symbol.h" taken from folder.
uint16_t read_symbol_file_in(RunContext& ctx, const std::string& folder);
