#pragma once
// What the image readers share so that a source read only in part is never
// taken for the whole image.
#include <cstdint>
#include <string>

#include "formats/input_source.h"
#include "formats/report.h"

// False, after adding its message to report, when reading source went
// wrong: it passed its read limit ("Source file too large.") or a read
// failed ("File read error.").
bool source_read_cleanly(const InputSource& source, Report& report);

// The text image readers' next line: read_packed_line into line and its
// result into result, then source_read_cleanly. False after the message.
bool read_image_line(InputSource& source, std::string& line, uint16_t& result, Report& report);
