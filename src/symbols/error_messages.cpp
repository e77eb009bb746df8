/*
 * Turns a status code into its text by scanning a small fixed table from the top, so the order of
 * the rows matters: the first match answers, and the closing row doubles as the fallback.
 */
#include "symbols/error_messages.h"

#include <cstddef>

// Code 23 appears twice; the first row wins, so both read the same.
const std::array<ErrorMessageRow, 18> error_message_table = {{
    {5, "Line Length is Too Long"},
    {6, "Oprand Length is Too Long"},
    {7, "LABEL Length is Too Long"},
    {8, "ORG Not Entry"},
    {12, "Illegal Operand"},
    {15, "Illegal ['']or[(]or[)]"},
    {16, "LABEL Already Defined"},
    {17, "LABEL Type Mismatch"},
    {20, "Undefined LABEL"},
    {21, "Could Not Defined LABEL"},
    {23, "Operand Range Over"},
    {22, "Operation Type Mismatch"},
    {23, "Operand Range Over"},
    {28, "Could Not Calculate"},
    {29, "Illegal [#if] - [#endif]"},
    {30, "Could Not Defined LABEL"},
    {31, "SA Address Already Defined"},
    {0, "Normal"},
}};

const char* error_message_for(uint16_t code)
{
    // The last row is left out of the scan: 0 and an unlisted code such as 99 both reach it
    // through the return below.
    for (size_t row = 0; row + 1 < error_message_table.size(); ++row) {
        if (error_message_table[row].code == code) {
            return error_message_table[row].message;
        }
    }
    return error_message_table.back().message;
}
