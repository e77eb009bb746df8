#pragma once
// Conversions without a format of their own: the raw bytes ("/b") and a
// small C program that stores them in memory ("/c").
#include <string>

#include "app/run_context.h"

// Exactly the image bytes, nothing before or after them.
int write_binary(RunContext& ctx, std::string& out);

// "main()" with one "*p++=0x..;" store per byte, four to a line, ending in 0x1A.
int write_c_source(RunContext& ctx, std::string& out);
