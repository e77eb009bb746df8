#pragma once
// Decimal and upper-case hexadecimal texts of small numbers, the one number
// formatter of every hot path: the passes and the line writers need millions
// of them per run, and printf-style formatting dominated their cost. The
// write_ forms store at a pointer and return the end; the append_ forms add
// to a string.
#include <cstdint>
#include <cstring>
#include <string>

// value in decimal, as "%u"; at most 10 characters.
inline char* write_decimal(char* out, unsigned value)
{
    // Registers, counts and bytes: one or two digits mostly.
    if (value < 10) {
        *out = static_cast<char>('0' + value);
        return out + 1;
    }
    if (value < 100) {
        out[0] = static_cast<char>('0' + value / 10);
        out[1] = static_cast<char>('0' + value % 10);
        return out + 2;
    }
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) {
        *out++ = digits[--count];
    }
    return out;
}

// value in upper-case hexadecimal with at least min_digits digits (at most
// 8), as "%0*X".
inline char* write_hex(char* out, unsigned value, int min_digits)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char digits[8];
    int count = 0;
    do {
        digits[count++] = kDigits[value & 0xF];
        value >>= 4;
    } while (value != 0 || count < min_digits);
    while (count > 0) {
        *out++ = digits[--count];
    }
    return out;
}

// "00" to "FF", two characters for each byte value.
struct HexPairs {
    char text[512];
};

constexpr HexPairs make_hex_pairs()
{
    constexpr char kDigits[] = "0123456789ABCDEF";
    HexPairs pairs{};
    for (unsigned value = 0; value < 256; ++value) {
        pairs.text[2 * value] = kDigits[value >> 4];
        pairs.text[2 * value + 1] = kDigits[value & 0xF];
    }
    return pairs;
}

inline constexpr HexPairs kHexPairs = make_hex_pairs();

// Two upper-case hexadecimal digits, as "%02X", from a table: the line
// writers show every byte this way.
inline char* write_hex2(char* out, uint8_t value)
{
    std::memcpy(out, kHexPairs.text + 2 * value, 2);
    return out + 2;
}

// Four digits, as "%04X".
inline char* write_hex4(char* out, uint16_t value)
{
    return write_hex2(write_hex2(out, static_cast<uint8_t>(value >> 8)), static_cast<uint8_t>(value));
}

inline void append_decimal(std::string& out, unsigned value)
{
    char digits[10];
    out.append(digits, static_cast<size_t>(write_decimal(digits, value) - digits));
}

inline void append_hex(std::string& out, unsigned value, int min_digits)
{
    char digits[8];
    out.append(digits, static_cast<size_t>(write_hex(digits, value, min_digits) - digits));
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
