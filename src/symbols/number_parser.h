#pragma once
// The one notation for numbers typed by the user: decimal, "&H" hexadecimal,
// "&B" binary, or one or two characters between double quotes.
#include <cstdint>
#include <string_view>

// 0 with value set, or 6 (empty or longer than 32), 12 (not a number),
// 23 (out of range). value is written only on 0.
uint16_t parse_number(std::string_view text, uint16_t& value);

// As parse_number, with a leading "0x" or "0X" read as "&H": the form the
// command line, the symbol file and the assembler accept besides.
uint16_t parse_number_or_0x(std::string_view text, uint16_t& value);
