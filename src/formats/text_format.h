#pragma once
// printf-style formatting into strings, for texts made once per message or
// once per file (per-byte texts use the number formatter instead).
#include <cstdarg>
#include <string>

// GCC checks the formats against its own printf everywhere (the Windows
// build uses mingw's C99 printf family, not the system's), clang against
// the one it knows.
#if defined(__clang__)
#define HD61_PRINTF(fmt_index, first_arg) __attribute__((format(printf, fmt_index, first_arg)))
#elif defined(__GNUC__)
#define HD61_PRINTF(fmt_index, first_arg) __attribute__((format(gnu_printf, fmt_index, first_arg)))
#else
#define HD61_PRINTF(fmt_index, first_arg)
#endif

std::string format_text(const char* format, ...) HD61_PRINTF(1, 2);
std::string format_text_v(const char* format, va_list args);
