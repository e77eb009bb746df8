#pragma once
// Loading the source file into the work image, and the conversion that
// may follow.
#include "app/run_context.h"

// Results of load_image.
constexpr int kImageLoaded = 0;       // loaded; disassemble it
constexpr int kLoadFailed = 1;        // a message has been printed
constexpr int kConversionWritten = 2; // the conversion file was written

// Loads ctx.options.source_name; writes the conversion when one is asked for.
int load_image(RunContext& ctx);

// Clears everything a load sets: image addresses, both lists,
// run-state positions, the source's identity and the pictures.
void reset_run_state(RunContext& ctx);
