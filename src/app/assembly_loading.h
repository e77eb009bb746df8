#pragma once
// "--from asm": the source file assembled into the work image, so that
// every action of the run works on the result.
#include <string>

#include "app/run_context.h"
#include "asm/assembler.h"

// Reads the whole file called name into contents; false with a reason.
bool read_whole_file(const std::string& name, std::string& contents, std::string& reason);

// Assembles text (the source called source_name) with "#INCBIN" pictures
// read beside the current folder or the source's own.
AssemblyResult assemble_text(const std::string& text, const std::string& source_name,
                             uint16_t word_area_end);

// Assembles ctx.options.source_name into ctx.image. False after the
// failure is named on standard error as "FILE:LINE: message".
bool load_assembly(RunContext& ctx);
