/*
 * Splits one line of text into label, keyword, three operands and comment in a single pass from
 * left to right. split_symbol_line appends characters straight to the record's fields, picks the
 * current one through field_of and hands the text after ";" to take_comment. An error returns at
 * once and leaves in the record what was stored up to there.
 */
#include "symbols/symbol_line.h"

#include "symbols/status_codes.h"

namespace {

constexpr size_t kFieldCount = 4;     // the keyword and three operands
constexpr size_t kFieldLimit = 32;    // a field reaching this length is refused
constexpr size_t kLabelLimit = 8;
constexpr size_t kCommentLimit = 79;

// Takes 0 to 3: field 0 is the keyword, and field 3 is operands[2]. The splitter returns when its
// count reaches kFieldCount, before a 4 could get here.
std::string& field_of(SymbolLine& record, size_t field)
{
    return field == 0 ? record.keyword : record.operands[field - 1];
}

// A ";" at the very end makes after equal to the line's size, for which substr gives an empty
// comment.
void take_comment(const std::string& line, size_t after, SymbolLine& record)
{
    record.comment = line.substr(after, kCommentLimit);
    const size_t nul = record.comment.find('\0');
    if (nul != std::string::npos) {
        record.comment.resize(nul);
    }
}

}  // namespace

// Blanks and tabs close the keyword field like a comma; inside operands
// they are dropped, so "1 + 2" reads as "1+2". Empty fields are not counted.
uint16_t split_symbol_line(const std::string& line, SymbolLine& record)
{
    size_t field = 0;
    bool label_taken = false;
    for (size_t at = 0; at < line.size(); ++at) {
        const char c = line[at];
        std::string& current = field_of(record, field);
        if (c == '\0' || c == '\n') {
            return status::kNormal;
        }
        if (c == ';') {
            take_comment(line, at + 1, record);
            return status::kNormal;
        }
        if (c == ':') {
            if (label_taken) {
                return field == 0 ? status::kLabelAlreadyDefined : status::kIllegalOperand;
            }
            if (field != 0) {
                return status::kIllegalOperand;
            }
            // Eight characters pass and nine are refused.
            if (current.size() > kLabelLimit) {
                return status::kLabelTooLong;
            }
            record.label = current;
            current.clear();
            label_taken = true;
            continue;
        }
        const bool blank = c == ' ' || c == '\t';
        if (blank && field != 0) {
            continue;
        }
        if (blank || c == ',') {
            if (!current.empty()) {
                ++field;
                if (field == kFieldCount) {
                    return status::kNormal;
                }
            }
            continue;
        }
        current += c;
        if (current.size() >= kFieldLimit) {
            return status::kOperandTooLong;
        }
    }
    return status::kNormal;
}
