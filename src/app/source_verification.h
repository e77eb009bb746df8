#pragma once
// "--verify": the source file just written is assembled in memory and
// compared with the image it was made from.
#include <string>

#include "app/run_context.h"

// Prints "Verified: N bytes re-assemble identically." and returns 0, or
// names the first address and source line that differ and returns 1.
int verify_source(RunContext& ctx, const std::string& source_text);
