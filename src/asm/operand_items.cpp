/*
 * Works out what each item of an operand field can mean. The field is first cut at its top-level
 * commas; each piece then loses its blanks and is given a form, after which its core is tried as a
 * register and, unless it starts with "$", as an expression. Expressions pass through one function
 * that writes character constants as numbers before the evaluator sees them. Nothing is kept
 * between calls, and the labels are only read.
 */
#include "asm/operand_items.h"

#include <cctype>

#include "asm/source_text.h"
#include "symbols/expression.h"
#include "symbols/status_codes.h"

namespace {

// The text without blanks outside quotes.
std::string without_blanks(std::string_view text)
{
    std::string out;
    char quote = 0;
    for (char c : text) {
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (is_blank(c)) {
            continue;
        }
        out += c;
    }
    return out;
}

// "KEYWORD rest" with a blank after the keyword: the rest, or npos.
bool after_keyword(std::string_view text, std::string_view keyword, std::string_view& rest)
{
    // The size test comes first so that the character after the keyword exists. "JRX" has no blank
    // there and stays an ordinary name.
    if (text.size() <= keyword.size() || !is_blank(text[keyword.size()]) ||
        upper(text.substr(0, keyword.size())) != keyword) {
        return false;
    }
    rest = trimmed(text.substr(keyword.size()));
    return !rest.empty();
}

// "$n" and the named specific registers.
void read_register(OperandItem& item)
{
    const std::string& core = item.core;
    if (core == "$SX" || core == "$SY" || core == "$SZ") {
        item.named_register = core[2] - 'X';
        return;
    }
    // One to three digits, so the number is at most 999: "$31" gives 3 * 10 + 1 = 31. A core such
    // as "$1F" leaves register_number at -1.
    if (core.size() < 2 || core.size() > 4 || core[0] != '$') {
        return;
    }
    int number = 0;
    for (size_t i = 1; i < core.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(core[i]))) {
            return;
        }
        number = number * 10 + (core[i] - '0');
    }
    item.register_number = number;
}

void evaluate_into(std::string_view text, const LabelStore& labels, bool& has_value, bool& known,
                   uint16_t& value, std::vector<std::string>& undefined)
{
    // An item may be evaluated twice, whole and without its brackets, with one shared list: the
    // first names found stay, so N in "(N+1)" is not listed again. A failed evaluation adds no
    // names.
    std::vector<std::string> names;
    has_value = evaluate_text(text, labels, value, known, &names) == status::kNormal;
    if (has_value && !known && undefined.empty()) {
        undefined = std::move(names);
    }
}

// Inside "(...)": "IX+core", "IZ-core", or a plain core.
void read_brackets(std::string_view inner, OperandItem& item)
{
    const std::string head = upper(inner.substr(0, 3));
    if (head.size() == 3 && head[0] == 'I' && (head[1] == 'X' || head[1] == 'Z') &&
        (head[2] == '+' || head[2] == '-')) {
        item.form = ItemForm::Indexed;
        item.index_z = head[1] == 'Z';
        item.index_minus = head[2] == '-';
    } else {
        item.form = ItemForm::Parenthesised;
    }
}

}  // namespace

const char* split_items_or_why(std::string_view text, std::vector<std::string>& items)
{
    items.clear();
    text = trimmed(text);
    if (text.empty()) {
        return nullptr;
    }
    int depth = 0;
    char quote = 0;
    size_t begin = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        // A comma is imagined past the end, so the last item takes the same path as the others.
        // For the text "5," it meets an empty item, which is an error.
        const char c = i < text.size() ? text[i] : ',';
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
            if (i == text.size()) {
                return kStringNotClosed;
            }
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth < 0) {
                return "a ')' closes no '('";
            }
        } else if (c == ',' && depth == 0) {
            const std::string_view item = trimmed(text.substr(begin, i - begin));
            if (item.empty()) {
                return "an operand is empty";
            }
            items.emplace_back(item);
            begin = i + 1;
        }
    }
    return depth == 0 ? nullptr : "a '(' is not closed";
}

bool split_items(std::string_view text, std::vector<std::string>& items)
{
    return split_items_or_why(text, items) == nullptr;
}

std::string with_character_values(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '"' && c != '\'') {
            out += c;
            continue;
        }
        const size_t close = text.find(c, i + 1);
        const size_t count = close == std::string_view::npos ? 0 : close - i - 1;
        // An empty, unclosed or longer constant does not fit 16 bits as one or two characters; it
        // and all the text after it are copied unchanged.
        if (count < 1 || count > 2) {
            out += text.substr(i);
            break;
        }
        unsigned value = static_cast<unsigned char>(text[i + 1]);
        if (count == 2) {
            // The first character is the low byte: "AB" gives 65 + 66 * 256 = 16961.
            value |= static_cast<unsigned>(static_cast<unsigned char>(text[i + 2])) << 8;
        }
        out += std::to_string(value);
        i = close;
    }
    return out;
}

uint16_t evaluate_text(std::string_view text, const LabelStore& labels, uint16_t& value,
                       bool& known, std::vector<std::string>* undefined_names)
{
    uint16_t label_status = 0;
    // Most texts hold no character constant and are read as they stand.
    const bool quoted = text.find_first_of("\"'") != std::string_view::npos;
    const std::string numeric = quoted ? with_character_values(text) : std::string();
    const uint16_t result = evaluate_expression(labels, quoted ? std::string_view(numeric) : text,
                                                label_status, value, undefined_names);
    // known is set even when the evaluation fails, so a caller must look at the result as well.
    known = label_status == status::kLabelsKnown;
    return result;
}

OperandItem read_item(std::string_view text, const LabelStore& labels)
{
    OperandItem item;
    text = trimmed(text);
    std::string_view rest;
    if (after_keyword(text, "JR", rest)) {
        item.form = ItemForm::JrSuffix;
        text = rest;
    } else if (after_keyword(text, "DB", rest)) {
        item.form = ItemForm::DataByte;
        text = rest;
    }
    std::string core = without_blanks(text);
    if (item.form == ItemForm::Plain && core.size() >= 2 && core.front() == '(' &&
        core.back() == ')') {
        // "(1+2)" can be a bracketed operand or just a number, so both readings are kept, this one
        // before the brackets are removed.
        evaluate_into(core, labels, item.whole_has_value, item.whole_known, item.whole_value,
                      item.undefined);
        std::string_view inner(core);
        inner = inner.substr(1, inner.size() - 2);
        read_brackets(inner, item);
        // inner points into core, so the new text is built as a separate string before core is
        // replaced. An indexed item also drops its first three characters, as in "IX+".
        core = std::string(item.form == ItemForm::Indexed ? inner.substr(3) : inner);
    }
    item.core = upper(core);
    read_register(item);
    // The core is evaluated in its written case, not as item.core, so that 'a' stays 97 instead of
    // becoming 65.
    if (!core.empty() && core[0] != '$') {
        evaluate_into(core, labels, item.has_value, item.known, item.value, item.undefined);
    }
    return item;
}
