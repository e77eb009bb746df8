#pragma once
// Reading the optional symbol file "symbol.h" of a disassembly run.
#include <cstdint>
#include <string>

#include "app/run_context.h"

// The result of read_symbol_file when a file named with "--symbols" is
// missing or cannot be read: the run ends (exit status 1).
constexpr uint16_t kNamedSymbolFileMissing = 0xFFFF;

// Reads the run's symbol file ("symbol.h" in the current folder, the file
// named with "--symbols", or none with "--no-symbols") into ctx.labels.
// 2 when the whole file was read, 0 when there is none (nothing is printed
// then), kNamedSymbolFileMissing, otherwise the code that stopped the
// reading, reported on the console and on the diagnostics stream.
uint16_t read_symbol_file(RunContext& ctx);

// As read_symbol_file, with "symbol.h" taken from folder.
uint16_t read_symbol_file_in(RunContext& ctx, const std::string& folder);
