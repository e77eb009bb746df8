#pragma once
// What every pass does with a decode step besides its labels or lines: the
// settings it decodes with, and moving the cursor and the end of the code.
#include "app/run_context.h"
#include "disasm/decode_step.h"

// The step settings of the run; "/m" cuts instructions in the final pass only.
StepOptions step_options(const RunContext& ctx, bool final_pass);

// Moves the cursor past the step. While the end of the code is open, it
// follows every piece outside the word-wide area; two zero bytes and an
// undefined instruction close it.
void follow_step(RunState& state, const Step& step);
