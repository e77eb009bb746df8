#pragma once
// "/db": the image written as assembler source of DB lines.
#include "app/run_context.h"
#include "formats/image_writer.h"

// Renders "ORG" and the DB lines of every image byte, laid out by the line
// writer (listing layout, or source layout with "/nc"), as the content of
// the output file, with its completion message.
WriteOutcome write_db_source(RunContext& ctx);
