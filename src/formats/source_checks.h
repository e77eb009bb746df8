#pragma once
// What the image readers share so that a source read only in part is never
// taken for the whole image.
#include <cstdint>
#include <string>

#include "formats/image_reader.h"
#include "formats/input_source.h"

// False, after refusing the source in outcome, when reading source went
// wrong: it passed its read limit ("Source file too large.") or a read
// failed ("File read error."). Neither refusal names a line.
bool source_read_cleanly(const InputSource& source, ReadOutcome& outcome);

// The text image readers' next line: read_packed_line into line and its
// result into result, then source_read_cleanly. False after the refusal.
bool read_image_line(InputSource& source, std::string& line, uint16_t& result,
                     ReadOutcome& outcome);
