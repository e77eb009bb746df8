#pragma once
// The name of the listing, source or conversion file, made from the source
// name by replacing its extension.
#include <string>

#include "app/run_options.h"

// Sets output_name and upper_extension (the source's extension from its last
// '.', in upper case). False when the source name holds no '.'.
bool build_output_name(const RunOptions& options, const std::string& source_name,
                       std::string& output_name, std::string& upper_extension);
