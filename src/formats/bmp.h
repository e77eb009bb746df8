#pragma once
// One-bit BMP pictures both ways: image bytes in band layout drawn as a
// picture 192 pixels wide, and any one-bit BMP loaded as band-layout bytes.
#include <string>

#include "formats/image_reader.h"
#include "formats/image_writer.h"

// "/bmp", "/mono": 768 bytes from options.bitmap_start as a 192 × 32 picture,
// or 1536 bytes as 192 × 64 when the image holds more than 768 bytes.
WriteOutcome write_bmp(const WorkImage& image, const std::string& output_name,
                       const WriterOptions& options);

// ".BMP" sources: loaded at the first "/adr" value (else 0).
ReadOutcome read_bmp(InputSource& source, const ReaderOptions& options);
