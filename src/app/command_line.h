#pragma once
// The entry of the tool: banner, argument checks, switches into RunOptions,
// then the run.
#include <ostream>
#include <string>

#include "app/run_options.h"

// Reads the value that follows a switch (Part of the switch table): 0 when
// it was read into value, otherwise the number parser's code.
uint16_t parse_switch_value(const std::string& text, uint16_t& value);

// Fills options from argv[1..argc-1]; prints the messages of a refused
// command line on console. True when the run may go on.
bool parse_command_line(int argc, const char* const* argv, std::ostream& console,
                        RunOptions& options);

// The whole tool: returns the exit status (0 success, 1 failure). The
// diagnostics stream takes the "hd61dis: ..." lines; without one they are
// dropped.
int run_command_line(int argc, const char* const* argv, std::ostream& console,
                     std::ostream& diagnostics);
int run_command_line(int argc, const char* const* argv, std::ostream& console);
