#pragma once
// The reader chosen by the source extension and the writer chosen by the
// conversion switch.
#include <string>

#include "app/run_context.h"
#include "formats/input_source.h"

// A reader fills ctx.image from source: 0 on success, 1 after printing its
// failure message(s).
using ImageReader = int (*)(RunContext& ctx, InputSource& source);

// A writer renders ctx.image into out (the whole output file; text writers
// store CR LF line ends) and prints its completion or failure message:
// 0 when out is to be written, 1 on failure (nothing is written then).
using ImageWriter = int (*)(RunContext& ctx, std::string& out);

// upper_extension includes the '.', e.g. ".PBF"; unknown ones give read_binary.
ImageReader reader_for_extension(const std::string& upper_extension);

// Null for ConversionTarget::None.
ImageWriter writer_for_conversion(ConversionTarget conversion);

// True when the conversion's output is opened as binary rather than text.
bool conversion_is_binary(ConversionTarget conversion);
