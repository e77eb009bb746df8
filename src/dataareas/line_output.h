#pragma once
// How the data renderers write a line: ctx.line laid out by the line writer
// and appended to the open output text (ctx.state.output).
#include "app/run_context.h"

void write_line(RunContext& ctx);
