#pragma once
// The name of the listing, source or conversion file, made from the source
// name by replacing its extension.
#include <string>

#include "formats/conversion_settings.h"
#include "formats/path_style.h"

// Sets output_name and upper_extension (the source's extension from the
// last '.' of its file name, in upper case) for the conversion, or the
// listing (None), and "/nc" (source_mode). False when the file name holds
// no '.'; a '.' in a folder name (as style parts them) never counts.
bool build_output_name(ConversionTarget conversion, bool source_mode,
                       const std::string& source_name, std::string& output_name,
                       std::string& upper_extension, PathStyle style);

// The folder part of path, with its final separator (or drive), or "" for
// the current folder.
std::string folder_of(const std::string& path, PathStyle style);
