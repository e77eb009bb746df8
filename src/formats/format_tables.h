#pragma once
// The reader chosen by the source extension and the writer chosen by the
// conversion switch.
#include <string>

#include "formats/conversion_settings.h"
#include "formats/image_reader.h"
#include "formats/image_writer.h"

// upper_extension includes the '.', e.g. ".PBF"; unknown ones give read_binary.
ImageReader reader_for_extension(const std::string& upper_extension);

// The reader of a form named on the command line ("bin", "pbf", "bas",
// "pj", "ihex", "txt", "bmp", "xxd"); null for any other name.
ImageReader reader_for_form(const std::string& form);

// Null for ConversionTarget::None and for ConversionTarget::DbSource: DB
// lines are rendered by the data-area renderer, above the formats, and the
// run calls that writer itself.
ImageWriter writer_for_conversion(ConversionTarget conversion);
