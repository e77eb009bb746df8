#pragma once
// "--from asm": the source file assembled into the work image, so that
// every action of the run works on the result.
#include <string>

#include "app/file_identity.h"
#include "app/run_context.h"
#include "asm/assembler.h"

// Reads the whole file called name into contents; false with a reason, and
// missing set when there is no file of that name. identity (when given) is
// set to the file's.
bool read_whole_file(const std::string& name, std::string& contents, std::string& reason,
                     bool* missing = nullptr, FileIdentity* identity = nullptr);

// Where the pictures an "#INCBIN" names are read from: files the run reads
// (noted as its sources), or the run's own pictures held for the commit,
// read back by "--verify" before any of them is written.
enum class PictureOrigin { Sources, HeldPictures };

// Assembles text (the source called source_name) with "#INCBIN" pictures
// read beside the source first, then as given. With "-v" each picture read
// is named.
AssemblyResult assemble_text(RunContext& ctx, const std::string& text,
                             const std::string& source_name, PictureOrigin origin);

// Assembles ctx.options.source_name into ctx.image. False after the
// failure is named on standard error as "FILE:LINE: message".
bool load_assembly(RunContext& ctx);
