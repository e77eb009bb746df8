#pragma once
// "/img": a bit-pattern area drawn as a one-bit BMP picture file.
#include <cstdint>

#include "app/run_context.h"

// 0 with ctx.line holding the "#INCBIN(...)" line to write; non-zero when no
// picture was written (the caller then writes bit-pattern lines).
int extract_picture(RunContext& ctx, uint16_t offset, uint16_t n, uint16_t w);
