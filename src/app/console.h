#pragma once
// Formatted printing of progress and error messages to the console stream,
// and of the tool's own diagnostic lines to the diagnostics stream.
#include <ostream>

#include "formats/report.h"
#include "formats/text_format.h"

// printf-style formatting into the console; line ends stay "\n".
void print_console(std::ostream& console, const char* format, ...) HD61_PRINTF(2, 3);

// One line "hd61dis: <text>\n" (the text has no line end of its own).
void print_diagnostic(std::ostream& diagnostics, const char* format, ...) HD61_PRINTF(2, 3);

// One line "hd61dis: warning: <text>\n", for a loss the run reads on after.
void print_warning(std::ostream& diagnostics, const char* format, ...) HD61_PRINTF(2, 3);

// Prints each line of report on its stream, in order: console texts as they
// stand (progress texts only when not quiet), warnings and diagnostics as
// the lines above. Returns the number of warnings printed.
unsigned print_report(std::ostream& console, std::ostream& diagnostics, const Report& report,
                      bool quiet = false);
