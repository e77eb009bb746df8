#pragma once
// Text output files are built in memory: every "\n" of a format becomes CR LF.
#include <string>

#include "formats/text_format.h"

// printf-style formatting appended to out, with each "\n" stored as "\r\n".
void append_text(std::string& out, const char* format, ...) HD61_PRINTF(2, 3);

// Appends text as it stands, with each "\n" stored as "\r\n".
void append_text_raw(std::string& out, const std::string& text);

// The line end of every text file written.
inline void append_line_end(std::string& out)
{
    out += "\r\n";
}
