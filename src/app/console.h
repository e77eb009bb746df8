#pragma once
// Formatted printing of progress and error messages to the console stream.
#include <ostream>

#if defined(__GNUC__)
#define HD61_PRINTF(fmt_index, first_arg) __attribute__((format(printf, fmt_index, first_arg)))
#else
#define HD61_PRINTF(fmt_index, first_arg)
#endif

// printf-style formatting into the console; line ends stay "\n".
void print_console(std::ostream& console, const char* format, ...) HD61_PRINTF(2, 3);
