#pragma once
// Text output files are built in memory: every "\n" of a format becomes CR LF.
#include <string>

#include "app/console.h"

// printf-style formatting appended to out, with each "\n" stored as "\r\n".
void append_text(std::string& out, const char* format, ...) HD61_PRINTF(2, 3);

// Appends text as it stands, with each "\n" stored as "\r\n".
void append_text_raw(std::string& out, const std::string& text);
