#pragma once
// The messages behind the status codes, as the symbol file reports them in
// "ERROR CODE:%03d %s".
#include <array>
#include <cstdint>

struct ErrorMessageRow {
    uint16_t code;
    const char* message;
};

// Searched in order; the last row ("Normal") answers every code not listed.
extern const std::array<ErrorMessageRow, 18> error_message_table;

// The message of the first row holding code, or "Normal".
const char* error_message_for(uint16_t code);
