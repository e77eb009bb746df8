#pragma once
// Where decoding stands during a disassembly run, which kind of pass runs,
// where the code ends, and which text buffer receives the body lines.
#include <cstdint>
#include <string>
#include <vector>

struct RunState {
    uint16_t current_address = 0;
    uint16_t current_offset = 0;
    bool final_pass = false;
    bool data_piece = false;
    // The piece is an instruction cut short by the end of the image: its
    // byte_count bytes, those in the image, are to be written as DB lines.
    bool cut_piece = false;
    uint16_t code_end_tracking = 0;
    uint16_t code_end_offset = 0;
    uint16_t word_area_last = 0;
    // The text that body lines are appended to (the listing, the source body,
    // or a DB conversion); every "\n" is stored as CR LF. Null when none is open.
    std::string* output = nullptr;
    // When set (source files), the line writer marks each address at which
    // it writes a label line; the source header needs to know them.
    std::vector<uint8_t>* label_line_marks = nullptr;
};
