#pragma once
// One line of an assembler source split into its parts: label, operation
// (mnemonic or directive), operand text and comment.
#include <string>
#include <string_view>

struct SourceLine {
    std::string label;      // as written, without its ":"
    std::string operation;  // upper case: "LD", "EQU", "#INCBIN", ...
    std::string operands;   // as written, blanks at both ends removed
    std::string comment;    // after the ";", blanks at both ends removed
};

// Splits line. A label ends in ":" (or stands before EQU without one);
// "#INCBIN(NAME)" gives the operation "#INCBIN" and the operand NAME.
// False with a reason when the line has no form an assembler line has.
bool split_source_line(std::string_view line, SourceLine& out, std::string& reason);

// Whether any line names a specific register as $SX, $SY or $SZ outside
// comments and quotes: the source then uses that notation throughout.
bool names_specific_registers(std::string_view text);
