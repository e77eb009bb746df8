#pragma once
// The line readers, the hexadecimal field scan and the upper-case copy
// shared by the symbol file and the text image readers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/input_source.h"

// Line buffer size of both line readers.
constexpr size_t kLineBufferSize = 256;

// Result of a line reader that met kLineBufferSize bytes without a line end:
// the line goes on, and the next call returns its next piece.
constexpr uint16_t kLineCut = 5;

// Reads one line: LF ends it (0), CR is dropped, 0x1A or the end of input
// gives 2 (what was stored remains the line), 256 bytes without LF give 5.
// The line is cut at a NUL byte, as a terminated text would be.
uint16_t read_text_line(InputSource& source, std::string& line);

// As read_text_line, but CR, LF, ';' and the single quote each end the line
// (0, consumed, not stored), and blanks and tabs are dropped.
uint16_t read_packed_line(InputSource& source, std::string& line);

// The value of a hexadecimal digit (either case), or -1 for any other character.
int hex_digit_value(char c);

// A hexadecimal number from the first count characters of text: stops at the
// first non-digit. False (no value) when the first character is no digit.
bool scan_hex(std::string_view text, size_t count, uint16_t& value);

// Copies source into dest with a-z turned to A-Z; returns the length.
size_t to_upper_copy(std::string& dest, const std::string& source);
