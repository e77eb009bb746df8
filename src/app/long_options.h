#pragma once
// The long options ("-o FILE", "--strict", ...), which may stand anywhere
// after the source name beside the "/switch" words.
#include <string>

#include "app/run_options.h"

// What reading one long option came to.
struct LongOptionResult {
    bool accepted = true;
    int consumed = 1;        // arguments taken, the option's own included
    std::string argument;    // the offending argument when refused
    std::string reason;      // why it was refused, for standard error
    bool help = false;       // "-h", "--help": print the usage and stop
    bool version = false;    // "--version": print the version and stop
};

// True when argument is written as a long option (it starts with '-' and is
// more than "-" alone).
bool is_long_option(const std::string& argument);

// Reads the option at argv[index] and its value into options.
LongOptionResult take_long_option(int argc, const char* const* argv, int index,
                                  RunOptions& options);

// A byte count as typed on the command line: decimal, "0x" or "&H"
// hexadecimal, "&B" binary. False when it is none of these or too large.
bool parse_byte_count(const std::string& text, uint64_t& value);

// The names of the forms "--from" takes, in the order help lists them.
const char* const* from_form_names();
