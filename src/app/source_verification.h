#pragma once
// "--verify": the source file, before it is committed, is assembled in
// memory (its pictures read back from where they are held) and compared
// with the image it was made from.
#include <cstddef>
#include <string>

#include "app/run_context.h"

// True when the source gives back the image's bytes, start and execute
// address; verified_bytes is then their count. Otherwise names the first
// address and source line that differ and returns false.
bool verify_source(RunContext& ctx, const std::string& source_text, size_t& verified_bytes);

// "Verified: N bytes re-assemble identically.", once the files are committed.
void print_verified(RunContext& ctx, size_t verified_bytes);
