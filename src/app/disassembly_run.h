#pragma once
// Everything after the command line: load, then disassemble or convert.
#include "app/run_context.h"

// Runs with ctx.options; returns the exit status (0 success, 1 failure).
int run_disassembly(RunContext& ctx);

// Disassembles the image and lists already in ctx (the part of the run after
// loading) into ctx.output_name; returns the exit status.
int disassemble_image(RunContext& ctx);
