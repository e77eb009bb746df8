#pragma once
// The optional symbol file "symbol.h": names, data areas and conditionals.
#include <cstdint>

#include "app/run_context.h"

// Reads "symbol.h" from the current folder. 2 when the whole file was read,
// 0 when there is none, otherwise the code that stopped the reading.
uint16_t read_symbol_file(RunContext& ctx);
