#pragma once
// The texts of "--help" and "--version".
#include <ostream>

void print_usage(std::ostream& out);

// "hd61dis VERSION" on a line of its own.
void print_version(std::ostream& out);
