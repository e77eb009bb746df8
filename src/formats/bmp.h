#pragma once
// One-bit BMP pictures both ways: image bytes in band layout drawn as a
// picture 192 pixels wide, and any one-bit BMP loaded as band-layout bytes.
#include <string>

#include "app/run_context.h"
#include "formats/input_source.h"

// "/bmp", "/mono": 768 bytes from options.bitmap_start as a 192 × 32 picture,
// or 1536 bytes as 192 × 64 when the image holds more than 768 bytes.
int write_bmp(RunContext& ctx, std::string& out);

// ".BMP" sources: loaded at the first "/adr" value (else 0).
int read_bmp(RunContext& ctx, InputSource& source);
