#pragma once
// Data-area pieces and plain byte runs rendered as DB, DW, string and
// bit-pattern lines (or pictures with "/img"), written with write_line.
#include <cstdint>

#include "dataareas/line_output.h"

// first and last are image offsets, inclusive.
void render_data_range(DataOutput& out, uint32_t first, uint32_t last);
void render_db_lines(DataOutput& out, uint32_t first, uint32_t last);
// As render_db_lines, with the byte at first shown at address (and the
// following bytes at the following addresses), for bytes whose offsets are
// not in step with their addresses.
void render_db_lines_from(DataOutput& out, uint16_t address, uint32_t first, uint32_t last);
