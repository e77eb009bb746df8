#pragma once
// Independent checks of written files: Pillow's view of a picture and the
// shell commands that run the checkers.
#include <cstdint>
#include <string>
#include <vector>

#include "support/e2e_support.h"

// Runs a shell command; its standard output, with status set to its exit status.
std::string run_command(const std::string& command, int& status);

bool pillow_available();
bool gcc_available();

// Pillow's view of a picture in the folder: "W H" and one line per pixel row
// from the top, '#' for a dark pixel and '.' for a light one.
std::string pillow_pixels(const TempFolder& folder, const std::string& name);

// The same view drawn from band-layout bytes (bands of eight lines, one byte
// per column, bit 7 at the top); bytes beyond the data are light.
std::string band_view(const std::vector<uint8_t>& bytes, uint32_t width, uint32_t height);

// A picture file as the tool writes it (62-byte header, one-bit palette with
// the given background as entry 1), drawn pixel by pixel from band-layout
// bytes; bytes beyond the data are light.
std::string bmp_file(const std::vector<uint8_t>& bytes, uint32_t width, uint32_t height,
                     const std::string& background = std::string("\xFF\xFF\xFF\0", 4));
