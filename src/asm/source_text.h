#pragma once
// Small text helpers of the assembler's line and operand readers.
#include <string>
#include <string_view>

inline bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// text without blanks, tabs (and a CR) at either end.
std::string_view trimmed(std::string_view text);

// An upper-case copy of text.
std::string upper(std::string_view text);
