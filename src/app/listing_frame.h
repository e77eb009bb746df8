#pragma once
// The frame around the body of a disassembly: the listing's header and
// trailer (completion line, map list, the image's three addresses), and the
// source file put together from its header, EQU, ORG and START lines and
// the body.
#include <cstdint>
#include <string>
#include <vector>

#include "app/run_context.h"
#include "app/output_file.h"

// One piece that the final pass wrote: an instruction line, or a stretch of
// the image handed to the data renderers (which may write several lines).
struct WrittenPiece {
    uint32_t span = 0;      // addresses covered
    uint16_t address = 0;
    bool labelled = false;  // an instruction line under a label line: the first label at address
    bool data = false;
};

// Every piece of the body in the order written. The source file needs it to
// define the used labels that begin no line.
struct WrittenBody {
    std::vector<WrittenPiece> pieces;
    std::vector<uint8_t> label_lines;  // 65536 entries once in use: 1 where a label line begins
};

void note_written_piece(WrittenBody& body, uint16_t address, uint32_t span, bool labelled,
                        bool data);

// First line of a listing: banner and "DISASSEMBLY LIST OF [name]".
void append_listing_header(const RunContext& ctx, std::string& out);

// After the final pass: completion line, map list, start, end and execute
// addresses. The long map list is moved to file in chunks on the way.
void append_listing_trailer(const RunContext& ctx, std::string& out, PendingOutput& file);

// What the source file holds before its body (already in CR LF form):
// comment header, EQU lines for the used labels outside the image and for
// those inside it that begin no line, ORG and START.
std::string build_source_header(RunContext& ctx, const WrittenBody& written);
