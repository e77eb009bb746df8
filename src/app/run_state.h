#pragma once
// Where decoding stands during a disassembly run, where the code ends, and
// which text buffer receives the body lines.
#include <cstdint>
#include <string>

#include "app/body_index.h"
#include "app/output_file.h"
#include "disasm/decode_step.h"

struct RunState {
    Cursor cursor;
    // With "/d" or "/d1": the end of the code has not been met yet, so
    // code_end_offset follows every piece outside the word-wide area. Set at
    // the start of each analysis pass, cleared where the code ends (two zero
    // bytes, or an undefined instruction with "/d1").
    bool code_end_open = false;
    uint16_t code_end_offset = 0;
    uint16_t word_area_last = 0;
    // The text that body lines are appended to (the listing, the source body,
    // or a DB conversion); every "\n" is stored as CR LF. Null when none is open.
    std::string* output = nullptr;
    // Where a long body goes chunk by chunk (spill_body_text): the listing
    // file, or the spill file of a source body.
    PendingOutput* output_file = nullptr;
    // When set (source files), the final pass and the data renderers note
    // each address at which they write a label line; the source header
    // needs to know them.
    BodyIndex* body_index = nullptr;
};
