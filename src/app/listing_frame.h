#pragma once
// The frame around the body of a disassembly: the listing's header and
// trailer (completion line, map list, the image's three addresses), and the
// source file put together from its header, EQU, ORG and START lines and
// the body.
#include <cstdint>
#include <string>
#include <vector>

#include "app/body_index.h"
#include "app/body_text.h"
#include "app/run_context.h"
#include "app/output_file.h"

// First line of a listing: banner and "DISASSEMBLY LIST OF [name]".
void append_listing_header(const RunContext& ctx, std::string& out);

// After the final pass: completion line, map list, start, end and execute
// addresses. The long map list is moved to file in chunks on the way.
void append_listing_trailer(const RunContext& ctx, std::string& out, PendingOutput& file);

// What the source file holds before its body, in CR LF form: comment
// header, EQU lines for the used labels outside the image and for those
// inside it that begin no line (as index tells), ORG and START. Built in
// out, which is passed on to outlet whenever it holds a chunk, and once
// more at the end.
void write_source_header(RunContext& ctx, const BodyIndex& index, std::string& out,
                         TextOutlet& outlet);
