/*
 * Checks the expression evaluator through tables of texts with their expected outcome. The fixture
 * fills a label store with known names, and evaluate() returns the result code together with both
 * outputs, which it first sets to a marker. A result of 0 means success; label_status is then 13
 * when every name was known and 14 when one was not. The last test checks label names by
 * themselves, without a store.
 */
#include "symbols/expression.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Evaluation {
    uint16_t result;
    uint16_t value;
    uint16_t label_status;
};

class ExpressionTest : public ::testing::Test {
protected:
    // A's two bytes differ, so the .H and .L selectors can be told apart. ZERO is a defined label
    // with value 0, unlike an unknown name, which also counts as 0 but is flagged.
    void SetUp() override
    {
        reset_label_store(labels);
        ASSERT_EQ(add_named_label(labels, "A", 0x1234), 0);
        ASSERT_EQ(add_named_label(labels, "B", 0x00F0), 0);
        ASSERT_EQ(add_named_label(labels, "_X1", 7), 0);
        ASSERT_EQ(add_named_label(labels, "@A", 9), 0);
        ASSERT_EQ(add_named_label(labels, "ZERO", 0), 0);
    }

    Evaluation evaluate(const std::string& text)
    {
        // 0xBEEF marks both outputs, so a test can see whether the evaluator wrote to them.
        Evaluation e{0, 0xBEEF, 0xBEEF};
        e.result = evaluate_expression(labels, text, e.label_status, e.value);
        return e;
    }

    LabelStore labels;
};

struct ValueCase {
    const char* text;
    uint16_t value;
};

// Arithmetic is unsigned and wraps at 16 bits: 0-5 gives 0xFFFB, and 0-1>1 is true because 0xFFFF
// exceeds 1. In 10+5%4 the sum comes first, 15%4 = 3, while 1|2<<2 shifts first, 1|8 = 9. A
// comparison yields 0 or 1 for the next one, so 3>2>1 becomes 1>1, which is 0. In "AB" the first
// character is the low byte: 0x4241.
TEST_F(ExpressionTest, ValuesOfWellFormedExpressions)
{
    const ValueCase cases[] = {
        // additive and multiplicative, left to right
        {"10-2+3", 11}, {"100/5/2", 10}, {"2+3*4", 14}, {"0-5", 0xFFFB},
        {"&HFFFF+2", 1}, {"&H100*&H100", 0}, {"7/2", 3},
        // the bitwise level binds less tightly than + and the shifts
        {"10+5%4", 3}, {"&HF0|&H0F", 0xFF}, {"&HFF^&H0F", 0xF0}, {"&HFF#&H0F", 0x0F},
        {"A&B", 0x30}, {"&HFF&&H0F", 0x0F}, {"1|2<<2", 9},
        // shifts: count is the low byte, 16 or more clears
        {"1<<16", 0}, {"1<<256", 1}, {"&H8000>>15", 1}, {"1<<15", 0x8000}, {"4>>1", 2},
        // comparisons, two-character forms and chaining
        {"1=1", 1}, {"1=2", 0}, {"2><3", 1}, {"2<>2", 0}, {"1<2", 1}, {"2>1", 1},
        {"2<=2", 1}, {"2=<1", 0}, {"3>=3", 1}, {"2=>3", 0}, {"1<2<3", 1}, {"3>2>1", 0},
        {"0-1>1", 1},
        // selectors and logical not
        {"&H1234.H", 0x12}, {"&H1234.L", 0x34}, {"&H1234.N", 0xEDCB}, {"&H1234.u", 0x12},
        {"&H1234.d", 0x34}, {"&H1234.n", 0xEDCB}, {"!&H1234.H", 0}, {"!0", 1}, {"!5", 0},
        {"!A.L", 0}, {"!ZERO.H", 1}, {"A.H.L", 0x12}, {"(A+1).L", 0x35},
        // brackets; text after a complete expression is ignored
        {"(1+2)*3", 9}, {"(1+2))", 3}, {"((((7))))", 7}, {"!(1-1)", 1},
        // numbers and names
        {"\"A\"", 65}, {"\"AB\"", 0x4241}, {"65535", 0xFFFF}, {"&h1f", 31}, {"&H1F", 31},
        {"&B101", 5}, {"A", 0x1234}, {"_X1+@A", 16}, {"A-B", 0x1144},
        {"0x1F", 31}, {"0X7012+1", 0x7013}, {"0xffff", 0xFFFF},
    };
    for (const ValueCase& c : cases) {
        const Evaluation e = evaluate(c.text);
        EXPECT_EQ(e.result, 0) << c.text;
        EXPECT_EQ(e.value, c.value) << c.text;
        // Holds for rows without names too: a plain number also reports 13.
        EXPECT_EQ(e.label_status, 13) << c.text;
    }
}

struct ErrorCase {
    const char* text;
    uint16_t code;
};

// There is no unary sign, so -5 is refused although 0-5 evaluates. A missing closing bracket gives
// 15, but a lone "(" gives 17 because its operand is missing first. Code 28 covers a zero divisor,
// even a computed one as in 5%(A-A), and also a bracket straight after an operand, as in 5(3).
TEST_F(ExpressionTest, ErrorsLeaveTheOutputsUntouched)
{
    const ErrorCase cases[] = {
        {"", 12}, {"A.X", 12}, {"1.", 12}, {"(1).Q", 12},
        {"(1+2", 15}, {"((1)", 15}, {"(", 17},
        {"1+", 17}, {"+1", 17}, {"-5", 17}, {"1==1", 17}, {"\"\"", 17}, {"65536", 17},
        {"0x10000", 17}, {"0x", 17}, {"0xG", 17}, {"1AB", 17}, {"ABCDEFGHI", 17}, {"!!0", 17}, {"&HFG", 17}, {"A B", 17},
        {"1/0", 28}, {"5%0", 28}, {"5(3)", 28}, {"(1)(2)", 28}, {"1<2(3)", 28},
        {"5%(A-A)", 28},
    };
    for (const ErrorCase& c : cases) {
        const Evaluation e = evaluate(c.text);
        EXPECT_EQ(e.result, c.code) << c.text;
        EXPECT_EQ(e.value, 0xBEEF) << c.text;
        EXPECT_EQ(e.label_status, 0xBEEF) << c.text;
    }
}

TEST_F(ExpressionTest, UndefinedLabelCountsAsZeroAndIsFlagged)
{
    Evaluation e = evaluate("UNDEF+5");
    EXPECT_EQ(e.result, 0);
    EXPECT_EQ(e.value, 5);
    EXPECT_EQ(e.label_status, 14);

    // A known name after an unknown one does not clear the flag.
    e = evaluate("UNDEF+A");
    EXPECT_EQ(e.value, 0x1234);
    EXPECT_EQ(e.label_status, 14);

    // Names are case-sensitive.
    EXPECT_EQ(evaluate("a").label_status, 14);

    // The unknown name stands for 0, so this is a division by zero and fails instead of succeeding
    // with the flag set.
    EXPECT_EQ(evaluate("10/UNDEF").result, 28);

    // Each evaluation starts with the flag cleared.
    EXPECT_EQ(evaluate("A").label_status, 13);
}

TEST_F(ExpressionTest, HugeOrDeeplyNestedTextIsRefusedWithoutHarm)
{
    // Nesting is limited: 60 brackets evaluate and 100000 are refused with 28. The exact limit
    // between them is not fixed here.
    const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
    EXPECT_EQ(evaluate(deep).result, 28);

    const std::string nested = std::string(60, '(') + "1" + std::string(60, ')');
    EXPECT_EQ(evaluate(nested).value, 1);

    // Length alone is no obstacle: 20001 terms without brackets still add up, and the sum fits in
    // 16 bits.
    std::string long_sum = "1";
    for (int i = 0; i < 20000; ++i) {
        long_sum += "+1";
    }
    const Evaluation e = evaluate(long_sum);
    EXPECT_EQ(e.result, 0);
    EXPECT_EQ(e.value, 20001);

    EXPECT_EQ(evaluate(std::string(1000, 'A')).result, 17);
    EXPECT_EQ(evaluate(std::string(1000, '!')).result, 17);
    // The explicit length of 6 keeps the NUL inside the string. Evaluation stops there, giving 3
    // and not 8.
    EXPECT_EQ(evaluate(std::string("1+2\0+5", 6)).value, 3);
}

// Code 0 means accepted. Length is reported apart from form: an empty name or one of nine
// characters gives 6, a bad character or leading digit 17. Inside an expression the same nine
// letters give 17.
TEST(CheckLabelName, FormOfNames)
{
    const ErrorCase cases[] = {
        {"A", 0}, {"_X1", 0}, {"@A", 0}, {"ABCDEFGH", 0}, {"z9@_", 0},
        {"", 6}, {"ABCDEFGHI", 6}, {"1AB", 17}, {"9", 17}, {"A-B", 17}, {"A.B", 17},
        {"A B", 17}, {"\xB1", 17},
    };
    for (const ErrorCase& c : cases) {
        EXPECT_EQ(check_label_name(c.text), c.code) << c.text;
    }
}

}  // namespace
