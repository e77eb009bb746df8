#pragma once
// One decode step of a pass: a data-area piece or one instruction into
// ctx.line, with the label handling of the pass.
#include "app/run_context.h"

// 0 to go on, 1 at the end of the pass.
int decode_next(RunContext& ctx);
