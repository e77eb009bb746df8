#pragma once
// "/img": a bit-pattern area drawn as a one-bit BMP picture.
#include <cstdint>

#include "dataareas/line_output.h"

// Draws the n bytes at offset (w: the area's element size) into request
// and sets out.line to the "#INCBIN(...)" line that names the file. False,
// with nothing drawn, when the area is too large for a picture.
bool draw_picture(DataOutput& out, uint16_t offset, uint16_t n, uint16_t w,
                  PictureRequest& request);
