#pragma once
// The frame around the body of a disassembly: the listing's header and
// trailer (completion line, map list, the image's three addresses), and the
// source file put together from its header, EQU, ORG and START lines and
// the body.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/run_context.h"

// One piece that the final pass wrote: an instruction line, or a stretch of
// the image handed to the data renderers (which may write several lines).
struct WrittenPiece {
    uint16_t address = 0;
    uint32_t span = 0;   // addresses covered
    std::string label;   // label shown on an instruction line
    bool data = false;
};

// Every piece of the body in the order written. The source file needs it to
// define the used labels that begin no line.
struct WrittenBody {
    std::vector<WrittenPiece> pieces;
};

void note_written_piece(WrittenBody& body, uint16_t address, uint32_t span,
                        const std::string& label, bool data);

// First line of a listing: banner and "DISASSEMBLY LIST OF [name]".
void append_listing_header(const RunContext& ctx, std::string& out);

// After the final pass: completion line, map list, start, end and execute
// addresses. flush, when given, is called after each map entry so that the
// caller can pass a long map on to its file.
void append_listing_trailer(const RunContext& ctx, std::string& out,
                            const std::function<void()>& flush = {});

// The whole source file: comment header, EQU lines for the used labels
// outside the image and for those inside it that begin no line, ORG, START
// and the body (already in CR LF form).
std::string build_source_file(RunContext& ctx, const std::string& body,
                              const WrittenBody& written);
