#pragma once
// Lays ctx.line out as one listing or source line and appends it to the
// open output text (ctx.state.output).
#include "app/run_context.h"

void write_line(RunContext& ctx);
