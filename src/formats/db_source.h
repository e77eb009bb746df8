#pragma once
// "/db": the image written as assembler source of DB lines.
#include <string>

#include "app/run_context.h"

// Renders "ORG" and the DB lines of every image byte into out, laid out
// by the line writer (listing layout, or source layout with "/nc").
// Always 0: the output is to be written.
int write_db_source(RunContext& ctx, std::string& out);
