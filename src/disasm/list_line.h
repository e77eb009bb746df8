#pragma once
// The record of one line built from texts: a picture's "#INCBIN" line is
// filled into it and write_list_line lays it out. Instruction lines and the
// other data lines need no record: they are written straight into the
// output.
#include <cstdint>
#include <string>

struct ListLine {
    uint16_t address = 0;
    int16_t byte_count = 0;
    uint8_t bytes[8] = {};   // only the first four are ever filled
    std::string label;       // at most 8 characters
    std::string mnemonic;
    std::string operand[5];  // operand texts carry their own commas; the list ends at the first empty one
    std::string comment;     // without the leading "; "
};

// Sets every field to zero: empty texts, address 0, byte count 0, bytes 0.
void clear_list_line(ListLine& line);
