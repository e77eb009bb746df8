#pragma once
// "--from asm" before a disassembly: the assembled source's names and data
// lines become labels and data areas of the run, read after the symbol
// file as if they stood in one, so that the listing shows the user's names.
#include <string>

#include "app/run_context.h"
#include "asm/assembler.h"

// Adds the names and data areas of assembled (the source called file) to
// ctx.labels. Where the symbol file gave the same name another address, or
// an area the source's area begins inside and runs past, the symbol file
// wins and a warning names the source's line.
void keep_source_names(RunContext& ctx, const std::string& file, const AssemblyResult& assembled);
