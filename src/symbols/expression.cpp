#include "symbols/expression.h"

#include <string>
#include <vector>

#include "symbols/number_parser.h"
#include "symbols/status_codes.h"

namespace {

constexpr std::string_view kLabelAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@_";
// "&" is left out because it can also open a number; parse_primary decides by its place.
constexpr std::string_view kPrimaryEnders = "+-*/#|^%().<>=";

// Brackets nest the whole grammar once per level; deeper input is refused
// so that no text can exhaust the stack.
constexpr int kMaxBracketDepth = 64;

struct Parser {
    const LabelStore& labels;
    std::string_view text;
    size_t position = 0;
    uint16_t label_status = status::kLabelsKnown;
    int bracket_depth = 0;
    std::vector<std::string>* undefined_names = nullptr;

    // The character at position + ahead, or 0 past the end.
    char peek(size_t ahead = 0) const
    {
        const size_t at = position + ahead;
        return at < text.size() ? text[at] : '\0';
    }
};

uint16_t parse_comparison(Parser& p, uint16_t& value);

uint16_t parse_primary(Parser& p, uint16_t& value)
{
    const size_t begin = p.position;
    while (p.position < p.text.size()) {
        const char c = p.text[p.position];
        if (kPrimaryEnders.find(c) != std::string_view::npos) {
            break;
        }
        // "&" starts a number but, anywhere later, is the AND operator.
        if (c == '&' && p.position != begin) {
            break;
        }
        ++p.position;
    }
    const std::string_view primary = p.text.substr(begin, p.position - begin);
    uint16_t number = 0;
    if (parse_number_or_0x(primary, number) == status::kNormal) {
        value = number;
        return status::kNormal;
    }
    if (check_label_name(primary) != status::kNormal) {
        return status::kLabelTypeMismatch;
    }
    if (const LabelEntry* label = label_named(p.labels, primary)) {
        value = label->address;
    } else {
        value = 0;
        p.label_status = status::kLabelsUnknown;
        if (p.undefined_names != nullptr) {
            p.undefined_names->emplace_back(primary);
        }
    }
    return status::kNormal;
}

// The selector is applied before "!": with X at 0x1200, "!X.L" takes the low byte 0x00 and gives
// 1, while "!X" gives 0.
uint16_t parse_unary(Parser& p, uint16_t& value)
{
    const bool logical_not = p.peek() == '!';
    if (logical_not) {
        ++p.position;
    }
    uint16_t operand = 0;
    if (p.peek() == '(') {
        // Counts the brackets open at once. The count drops again as each one is left, so 65
        // nested brackets are refused but 65 side by side are not.
        if (p.bracket_depth >= kMaxBracketDepth) {
            return status::kCouldNotCalculate;
        }
        ++p.position;
        ++p.bracket_depth;
        const uint16_t result = parse_comparison(p, operand);
        --p.bracket_depth;
        if (result != status::kNormal) {
            return result;
        }
        // The inner expression ends at the first character it has no use for; the end of the text
        // counts as a missing ")" too.
        if (p.peek() != ')') {
            return status::kIllegalQuoteOrParen;
        }
        ++p.position;
    } else {
        const uint16_t result = parse_primary(p, operand);
        if (result != status::kNormal) {
            return result;
        }
    }
    if (p.peek() == '.') {
        ++p.position;
        const char selector = p.peek();
        // At the end of the text there is nothing to step over, and the 0 is refused by the
        // default case.
        if (selector != '\0') {
            ++p.position;
        }
        switch (selector) {
        case 'N': case 'n':
            // The operand is widened to int before ~, so the cast cuts the result back to 16 bits:
            // 0x00FF becomes 0xFF00.
            operand = static_cast<uint16_t>(~operand);
            break;
        case 'H': case 'h': case 'U': case 'u':
            operand = static_cast<uint16_t>(operand >> 8);
            break;
        case 'L': case 'l': case 'D': case 'd':
            operand = static_cast<uint16_t>(operand & 0xFF);
            break;
        default:
            return status::kIllegalOperand;
        }
    }
    value = logical_not ? (operand == 0 ? 1 : 0) : operand;
    return status::kNormal;
}

// Folding from the left matters with whole-number division: 7/2*2 is 3*2, which gives 6.
uint16_t parse_multiplicative(Parser& p, uint16_t& value)
{
    uint16_t left = 0;
    uint16_t result = parse_unary(p, left);
    while (result == status::kNormal && (p.peek() == '*' || p.peek() == '/')) {
        const char op = p.peek();
        ++p.position;
        uint16_t right = 0;
        result = parse_unary(p, right);
        if (result != status::kNormal) {
            break;
        }
        if (op == '*') {
            // Widened to unsigned first, since two large 16-bit values would overflow a signed
            // int. The cast keeps the low 16 bits: 300*300 is 90000 and becomes 24464.
            left = static_cast<uint16_t>(static_cast<uint32_t>(left) * right);
        } else if (right == 0) {
            return status::kCouldNotCalculate;
        } else {
            left = static_cast<uint16_t>(left / right);
        }
    }
    value = left;
    return result;
}

uint16_t parse_additive(Parser& p, uint16_t& value)
{
    uint16_t left = 0;
    uint16_t result = parse_multiplicative(p, left);
    while (result == status::kNormal && (p.peek() == '+' || p.peek() == '-')) {
        const char op = p.peek();
        ++p.position;
        uint16_t right = 0;
        result = parse_multiplicative(p, right);
        if (result != status::kNormal) {
            break;
        }
        // Wraps at 16 bits in both directions: 0-1 gives 65535 and 65535+1 gives 0.
        left = static_cast<uint16_t>(op == '+' ? left + right : left - right);
    }
    value = left;
    return result;
}

// Only the low byte of count matters: 16 to 255 shift everything out, but 256 leaves value
// unchanged and 257 shifts by one. The early return also keeps the shift below the width of int.
uint16_t shifted(uint16_t value, uint16_t count, bool left)
{
    const unsigned bits = count & 0xFF;
    if (bits >= 16) {
        return 0;
    }
    return static_cast<uint16_t>(left ? value << bits : value >> bits);
}

uint16_t parse_shift(Parser& p, uint16_t& value)
{
    uint16_t left = 0;
    uint16_t result = parse_additive(p, left);
    // Both characters must match, so that a single "<" or ">" is left for take_comparison.
    while (result == status::kNormal &&
           ((p.peek() == '>' && p.peek(1) == '>') || (p.peek() == '<' && p.peek(1) == '<'))) {
        const bool shift_left = p.peek() == '<';
        p.position += 2;
        uint16_t right = 0;
        result = parse_additive(p, right);
        if (result != status::kNormal) {
            break;
        }
        left = shifted(left, right, shift_left);
    }
    value = left;
    return result;
}

// These operators share one level, unlike in C: 1|2&2 is (1|2)&2, which gives 2. Remainder sits
// here as well and so binds looser than a sum: 7%2+1 is 7%3, which gives 1.
uint16_t parse_bitwise(Parser& p, uint16_t& value)
{
    uint16_t left = 0;
    uint16_t result = parse_shift(p, left);
    while (result == status::kNormal) {
        const char op = p.peek();
        // The tighter levels stop at "(" without an error, so this one test catches a bracket
        // after an operand at any of them.
        if (op == '(') {
            return status::kCouldNotCalculate;
        }
        if (op != '|' && op != '^' && op != '#' && op != '&' && op != '%') {
            break;
        }
        ++p.position;
        uint16_t right = 0;
        result = parse_shift(p, right);
        if (result != status::kNormal) {
            break;
        }
        switch (op) {
        case '|': left = static_cast<uint16_t>(left | right); break;
        case '^': left = static_cast<uint16_t>(left ^ right); break;
        case '%':
            if (right == 0) {
                return status::kCouldNotCalculate;
            }
            left = static_cast<uint16_t>(left % right);
            break;
        // Both "&" and "#" arrive here and mean AND.
        default: left = static_cast<uint16_t>(left & right); break;
        }
    }
    value = left;
    return result;
}

// The two-character operators may be written either way round: "=<" is "<=", "=>" is ">=" and "><"
// is "<>".
enum class Comparison { Less, Greater, Equal, LessOrEqual, GreaterOrEqual, NotEqual };

// Reads a comparison operator at the position, two-character forms first.
bool take_comparison(Parser& p, Comparison& op)
{
    const char first = p.peek();
    const char second = p.peek(1);
    size_t width = 2;
    if (first == '<') {
        // The comma expression sets width back to 1 when the second character belongs to the
        // operand that follows.
        op = second == '=' ? Comparison::LessOrEqual
           : second == '>' ? Comparison::NotEqual
                           : (width = 1, Comparison::Less);
    } else if (first == '>') {
        op = second == '=' ? Comparison::GreaterOrEqual
           : second == '<' ? Comparison::NotEqual
                           : (width = 1, Comparison::Greater);
    } else if (first == '=') {
        op = second == '>' ? Comparison::GreaterOrEqual
           : second == '<' ? Comparison::LessOrEqual
                           : (width = 1, Comparison::Equal);
    } else {
        return false;
    }
    p.position += width;
    return true;
}

bool compare(Comparison op, uint16_t left, uint16_t right)
{
    switch (op) {
    case Comparison::Less: return left < right;
    case Comparison::Greater: return left > right;
    case Comparison::Equal: return left == right;
    case Comparison::LessOrEqual: return left <= right;
    case Comparison::GreaterOrEqual: return left >= right;
    case Comparison::NotEqual: return left != right;
    }
    return false;
}

// A comparison yields 1 or 0, which becomes the left side of the next: 3>2>1 compares 1>1 and
// gives 0.
uint16_t parse_comparison(Parser& p, uint16_t& value)
{
    uint16_t left = 0;
    uint16_t result = parse_bitwise(p, left);
    Comparison op{};
    while (result == status::kNormal && take_comparison(p, op)) {
        uint16_t right = 0;
        result = parse_bitwise(p, right);
        if (result != status::kNormal) {
            break;
        }
        left = compare(op, left, right) ? 1 : 0;
    }
    value = left;
    return result;
}

}  // namespace

uint16_t evaluate_expression(const LabelStore& labels, std::string_view text,
                             uint16_t& label_status, uint16_t& value)
{
    return evaluate_expression(labels, text, label_status, value, nullptr);
}

uint16_t evaluate_expression(const LabelStore& labels, std::string_view text,
                             uint16_t& label_status, uint16_t& value,
                             std::vector<std::string>* undefined_names)
{
    // The text ends at a NUL byte, as a terminated copy of it would.
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos) {
        text = text.substr(0, nul);
    }
    if (text.empty()) {
        return status::kIllegalOperand;
    }
    Parser parser{labels, text};
    parser.undefined_names = undefined_names;
    uint16_t result_value = 0;
    const uint16_t result = parse_comparison(parser, result_value);
    if (result != status::kNormal) {
        return result;
    }
    value = result_value;
    label_status = parser.label_status;
    return status::kNormal;
}

uint16_t check_label_name(std::string_view text)
{
    // Length is tested before content, so "9ABCDEFGH" gives 6 for its nine characters, not 17 for
    // its leading digit.
    if (text.empty() || text.size() > 8) {
        return status::kOperandTooLong;
    }
    if (text[0] >= '0' && text[0] <= '9') {
        return status::kLabelTypeMismatch;
    }
    for (const char c : text) {
        if (kLabelAlphabet.find(c) == std::string_view::npos) {
            return status::kLabelTypeMismatch;
        }
    }
    return status::kNormal;
}
