#pragma once
// Decimal and upper-case hexadecimal texts of small numbers, written
// straight into strings: the decoder, the line writer and the image writers
// need up to millions of them per run, and printf-style formatting
// dominated their cost.
#include <cstdint>
#include <string>

// value in decimal, as "%u".
inline void append_decimal(std::string& out, unsigned value)
{
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) {
        out += digits[--count];
    }
}

// value in upper-case hexadecimal with at least min_digits digits, as "%0*X".
inline void append_hex(std::string& out, unsigned value, int min_digits)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char digits[8];
    int count = 0;
    do {
        digits[count++] = kDigits[value & 0xF];
        value >>= 4;
    } while (value != 0 || count < min_digits);
    while (count > 0) {
        out += digits[--count];
    }
}

inline std::string decimal_text(unsigned value)
{
    std::string text;
    append_decimal(text, value);
    return text;
}

// prefix followed by value in hexadecimal, e.g. ("&H", 0x7000, 4) gives "&H7000".
inline std::string hex_text(const char* prefix, unsigned value, int min_digits)
{
    std::string text(prefix);
    append_hex(text, value, min_digits);
    return text;
}
