#pragma once
// The one record of an output line, filled by a producer and laid out by
// the line writer.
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
