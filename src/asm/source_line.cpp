/*
 * Cuts a source line from the outside in: the comment goes first, then a label with its colon, and
 * the rest becomes operation and operands. The pieces are views into the caller's line until they
 * are copied into the result. The scan of a whole source for named registers uses the same comment
 * rule, line by line.
 */
#include "asm/source_line.h"

#include <cctype>

#include "asm/source_text.h"

namespace {

bool is_name_char(char c)
{
    // The cast keeps the argument in the range isalnum accepts; a negative char would be undefined
    // behaviour.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '@';
}

// The line up to a ";" that stands outside quotes.
std::string_view without_comment(std::string_view line)
{
    char quote = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            return line.substr(0, i);
        }
    }
    return line;
}

// The first word and the rest after it.
std::string_view first_word(std::string_view text, std::string_view& rest)
{
    size_t end = 0;
    while (end < text.size() && !is_blank(text[end])) {
        ++end;
    }
    rest = trimmed(text.substr(end));
    return text.substr(0, end);
}

// "NAME:" at the start: the name, and text moves past the ":".
bool take_label(std::string_view& text, std::string& label)
{
    size_t end = 0;
    while (end < text.size() && is_name_char(text[end])) {
        ++end;
    }
    // Without a ":" directly after the name, text is left as it was, so "LD $1,5" keeps its
    // mnemonic.
    if (end == 0 || end >= text.size() || text[end] != ':') {
        return false;
    }
    label = std::string(text.substr(0, end));
    text = trimmed(text.substr(end + 1));
    return true;
}

bool take_incbin(std::string_view text, SourceLine& out, std::string& reason)
{
    const size_t open = text.find('(');
    const size_t close = text.rfind(')');
    // The last ")" is taken, so a file name may hold brackets itself; close < open + 2 refuses
    // "()".
    if (open == std::string_view::npos || close == std::string_view::npos || close < open + 2 ||
        !trimmed(text.substr(close + 1)).empty()) {
        reason = "#INCBIN names its file in brackets: #INCBIN(NAME.bmp)";
        return false;
    }
    out.operation = "#INCBIN";
    out.operands = std::string(trimmed(text.substr(open + 1, close - open - 1)));
    return true;
}

}  // namespace

bool names_specific_registers(std::string_view text)
{
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        end = end == std::string_view::npos ? text.size() : end;
        const std::string code = upper(without_comment(text.substr(begin, end - begin)));
        char quote = 0;
        // Adding to i instead of subtracting from the size keeps a line under three characters
        // from wrapping around.
        for (size_t i = 0; i + 2 < code.size(); ++i) {
            const char c = code[i];
            if (quote != 0) {
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '$' && code[i + 1] == 'S' && code[i + 2] >= 'X' && code[i + 2] <= 'Z') {
                return true;
            }
        }
        begin = end + 1;
    }
    return false;
}

bool split_source_line(std::string_view line, SourceLine& out, std::string& reason)
{
    out = SourceLine{};
    const std::string_view code = without_comment(line);
    // code is shorter than line only when a ";" was found, and the + 1 steps over it.
    if (code.size() < line.size()) {
        out.comment = std::string(trimmed(line.substr(code.size() + 1)));
    }
    std::string_view text = trimmed(code);
    take_label(text, out.label);
    if (text.empty()) {
        return true;
    }
    // Tested before the first word is cut off, because the "(" may follow without a blank and
    // would end up in the operation.
    if (upper(text.substr(0, 7)) == "#INCBIN") {
        return take_incbin(text, out, reason);
    }
    std::string_view rest;
    std::string_view word = first_word(text, rest);
    if (out.label.empty()) {
        std::string_view after;
        const std::string_view second = first_word(rest, after);
        // "SIZE EQU 5" has no colon, so its first word is moved to the label, leaving EQU as the
        // operation and "5" as the operand.
        if (upper(second) == "EQU") {
            out.label = std::string(word);
            word = second;
            rest = after;
        }
    }
    out.operation = upper(word);
    out.operands = std::string(rest);
    return true;
}
