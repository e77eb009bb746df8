#pragma once
// Everything after the command line: load, then disassemble or convert.
#include "app/run_context.h"

// Runs with ctx.options; returns the exit status (0 success, 1 failure).
int run_disassembly(RunContext& ctx);
