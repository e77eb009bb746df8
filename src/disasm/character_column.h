#pragma once
// The character column of a listing line: each byte as one character.
#include <cstdint>
#include <string>

// raw: the byte itself, or a blank for control codes and their shifted
// forms; ascii: printable ASCII, else "."; utf8: printable ASCII, the
// half-width katakana of 0xA1-0xDF as UTF-8, else ".".
enum class Charset { Raw, Ascii, Utf8 };

// Writes the one character that shows byte (one byte of text, three for a
// katakana in UTF-8) and returns the end.
char* put_shown_character(char* out, uint8_t byte, Charset charset);

// Appends the one character that shows byte.
void append_shown_character(std::string& out, uint8_t byte, Charset charset);
