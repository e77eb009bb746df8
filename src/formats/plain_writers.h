#pragma once
// Conversions without a format of their own: the raw bytes ("/b") and a
// small C program that stores them in memory ("/c").
#include <string>

#include "formats/image_writer.h"

// Exactly the image bytes, nothing before or after them.
WriteOutcome write_binary(const WorkImage& image, const std::string& output_name,
                          const WriterOptions& options);

// "main()" with one "*p++=0x..;" store per byte, four to a line, ending in 0x1A.
WriteOutcome write_c_source(const WorkImage& image, const std::string& output_name,
                            const WriterOptions& options);
