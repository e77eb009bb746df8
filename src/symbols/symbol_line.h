#pragma once
// One line of the symbol file split into label, keyword, operands and comment.
#include <array>
#include <cstdint>
#include <string>

struct SymbolLine {
    std::string label;                    // the text before ":", at most 8 characters
    std::string keyword;                  // the first field, as written
    std::array<std::string, 3> operands;  // the second to fourth fields
    std::string comment;                  // the text after ";", at most 79 characters
};

// Splits one line into record, which should be empty beforehand. 0, or 6
// (a field of 32 characters), 7 (a label over 8), 12 or 16 (a misplaced ":").
uint16_t split_symbol_line(const std::string& line, SymbolLine& record);
