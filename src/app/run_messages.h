#pragma once
// The run's own printing, which follows the options: "-q" leaves out the
// progress lines, "--strict" turns warnings into a failure, "-v" names the
// files written.
#include "app/console.h"
#include "app/run_context.h"

// A progress line on the console ("Input : ...", " PASS 1 END", ...).
void print_progress(RunContext& ctx, const char* format, ...) HD61_PRINTF(2, 3);

// A warning on the diagnostics stream, counted for "--strict".
void print_run_warning(RunContext& ctx, const char* format, ...) HD61_PRINTF(2, 3);

// A step's report, its warnings counted.
void print_run_report(RunContext& ctx, const Report& report);

// True, after saying so, when "--strict" is given and the run met a
// warning: it then writes no output and fails.
bool strict_failure(RunContext& ctx);

// "-v": names a file the run has written.
void note_written(RunContext& ctx, const std::string& path);
