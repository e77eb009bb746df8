#pragma once
// Loading the source file into the work image, and the conversion dispatch.
#include <string>

#include "app/run_context.h"
#include "formats/input_source.h"

// Results of load_image.
constexpr int kImageLoaded = 0;       // loaded; disassemble it
constexpr int kLoadFailed = 1;        // a message has been printed
constexpr int kConversionWritten = 2; // the conversion file was written

// Loads ctx.options.source_name; writes the conversion when one is asked for.
int load_image(RunContext& ctx);

// Clears everything a load sets: image addresses, both lists, run-state
// positions.
void reset_run_state(RunContext& ctx);

// The start and execute addresses of the readers that take them from
// "/adr": false (after "Address not defined.") when none was given.
bool take_load_addresses(RunContext& ctx);

// The raw binary reader; also serves unknown extensions.
int read_binary(RunContext& ctx, InputSource& source);
