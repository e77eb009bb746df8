#pragma once
// The analysis passes of a disassembly: decode the image without writing
// anything until the start point and the label list have settled.
#include <cstdint>

#include "app/run_context.h"

// Runs analysis passes from ctx.state's cursor until a pass leaves the
// start where it found it with generated labels switched on. Each pass takes
// decode steps and hands their references to the label list. from_execute: the next pass starts at the label list's pending start,
// else at the start address. Prints " PASS %d END \n" after each pass and
// returns the number of passes run; ctx.state is left at the start of the
// final pass.
int run_analysis_passes(RunContext& ctx, bool from_execute);
