#pragma once
// The entry of the tool: banner, argument checks, switches into RunOptions,
// then the run.
#include <ostream>
#include <string>

#include "app/run_options.h"

// Reads the value that follows a switch (Part of the switch table): 0 when
// it was read into value, otherwise the number parser's code.
uint16_t parse_switch_value(const std::string& text, uint16_t& value);

// What the command line asks for.
enum class CommandLineOutcome { Run, Refused, Help, Version };

// The refusal of an argument: "Invalid Parameters." on console, and the
// argument with its reason and a pointer to the help on diagnostics.
void print_refused_argument(std::ostream& console, std::ostream& diagnostics,
                            const std::string& argument, const std::string& reason);

// Fills options from argv[1..argc-1]: long options, the source name (after
// a "--" that ends the options, or the first other word), then "/switch"
// words with their values and long options in any order. A refused line
// prints its message on console and the argument with the reason on
// diagnostics.
CommandLineOutcome read_command_line(int argc, const char* const* argv, std::ostream& console,
                                     std::ostream& diagnostics, RunOptions& options);

// As read_command_line without diagnostics; true when the run may go on.
bool parse_command_line(int argc, const char* const* argv, std::ostream& console,
                        RunOptions& options);

// The whole tool: returns the exit status (0 success, 1 failure). The
// diagnostics stream takes the "hd61dis: ..." lines; without one they are
// dropped.
int run_command_line(int argc, const char* const* argv, std::ostream& console,
                     std::ostream& diagnostics);
int run_command_line(int argc, const char* const* argv, std::ostream& console);
