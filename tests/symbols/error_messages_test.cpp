/*
 * Pins the size and parts of the order of the error message table, and the text that
 * error_message_for gives for known and other codes.
 */
#include "symbols/error_messages.h"

#include <gtest/gtest.h>

#include <string>

TEST(ErrorMessages, TableOrderAndLookup)
{
    ASSERT_EQ(error_message_table.size(), 18u);
    EXPECT_EQ(error_message_table[0].code, 5);
    // Code 23 stands at positions 10 and 12 with 22 between them, so the table is neither sorted
    // nor free of repeats, and a binary search over it would not be valid.
    EXPECT_EQ(error_message_table[10].code, 23);
    EXPECT_EQ(error_message_table[11].code, 22);
    EXPECT_EQ(error_message_table[12].code, 23);
    EXPECT_EQ(error_message_table[17].code, 0);

    // Codes 2, 13 and 0xFFFF must give the same text as code 0.
    const struct {
        uint16_t code;
        const char* message;
    } cases[] = {
        {5, "Line Length is Too Long"},    {6, "Oprand Length is Too Long"},
        {7, "LABEL Length is Too Long"},   {8, "ORG Not Entry"},
        {12, "Illegal Operand"},           {15, "Illegal ['']or[(]or[)]"},
        {16, "LABEL Already Defined"},     {17, "LABEL Type Mismatch"},
        {20, "Undefined LABEL"},           {21, "Could Not Defined LABEL"},
        {22, "Operation Type Mismatch"},   {23, "Operand Range Over"},
        {28, "Could Not Calculate"},       {29, "Illegal [#if] - [#endif]"},
        {30, "Could Not Defined LABEL"},   {31, "SA Address Already Defined"},
        {0, "Normal"},                     {2, "Normal"},
        {13, "Normal"},                    {0xFFFF, "Normal"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(error_message_for(c.code)), c.message) << c.code;
    }
}
