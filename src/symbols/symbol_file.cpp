/*
 * Turns the lines of a symbol file into labels and data areas in the caller's store, with
 * conditional parts that are read or skipped. read_symbols fetches and splits one line at a time
 * and hands it, through a shared Reader, to apply_symbol_line, which deals with directives first,
 * then the skip flag, then definitions. A nonzero code ends the loop, and what was added before it
 * stays in the store. Operands are evaluated against that same store, so line order matters: a
 * label must be in it before a line uses it. Lines passed over give warnings and the reading goes
 * on.
 */
#include "symbols/symbol_file.h"

#include <array>
#include <cstdio>

#include "formats/text_lines.h"
#include "symbols/expression.h"
#include "symbols/status_codes.h"

namespace {

constexpr uint16_t kNestingLimit = 255;

struct DirectiveRow {
    uint16_t code;
    const char* name;
};
// find_directive compares whole words exactly, so the names here have to stay in upper case.
constexpr std::array<DirectiveRow, 3> kDirectives = {{
    {kDirectiveIf, "#IF"},
    {kDirectiveElse, "#ELSE"},
    {kDirectiveEndif, "#ENDIF"},
}};

// The #IF/#ELSE/#ENDIF state of one reading.
struct Conditions {
    bool skip = false;                          // lines are being skipped
    uint16_t depth = 0;                         // open "#IF" lines
    std::array<bool, kNestingLimit> saved = {};  // skip flag saved by each open "#IF"
};

struct Reader {
    LabelStore& labels;
    Conditions conditions;
    SymbolLine line;
    // Points at a string literal, so nothing owns it. read_symbols sets it back to null before
    // applying a line, and null afterwards means there is nothing to warn about.
    const char* unread_reason = nullptr;  // why the line was passed over unread
};

// An operand of the symbol file: its value, or the stop code (an undefined
// label is 20 here, whatever the evaluator allows).
uint16_t evaluate_operand(const Reader& reader, const std::string& text, uint16_t& value)
{
    uint16_t label_status = status::kLabelsKnown;
    const uint16_t result = evaluate_expression(reader.labels, text, label_status, value);
    if (result != status::kNormal) {
        return result;
    }
    // The evaluator can succeed and still report an unknown label through label_status, so both
    // have to be checked.
    return label_status == status::kLabelsUnknown ? status::kUndefinedLabel : status::kNormal;
}

uint16_t open_conditional(Reader& reader)
{
    Conditions& cond = reader.conditions;
    if (!reader.line.operands[1].empty()) {
        return status::kIllegalOperand;
    }
    // Evaluated inside skipped parts too, so their errors still stop the reading.
    uint16_t condition = 0;
    const uint16_t result = evaluate_operand(reader, reader.line.operands[0], condition);
    if (result != status::kNormal) {
        return result;
    }
    if (cond.depth >= kNestingLimit) {
        return status::kIfEndifMismatch;
    }
    // Saved even when the lines are already being skipped, so that a nested #IF pairs with its own
    // #ENDIF. With an #IF 0 around an #IF 1, saved becomes {false, true}: the inner #ENDIF
    // restores true and the part stays skipped until the outer one restores false.
    cond.saved[cond.depth] = cond.skip;
    if (!cond.skip && condition == 0) {
        cond.skip = true;
    }
    ++cond.depth;
    // The 255th open #IF is saved at index 254, raises depth to 255 and stops the reading, so 254
    // is the deepest nesting from which the reading goes on.
    return cond.depth >= kNestingLimit ? status::kIfEndifMismatch : status::kNormal;
}

uint16_t apply_directive(Reader& reader, uint16_t directive)
{
    if (!reader.line.label.empty()) {
        return status::kIllegalOperand;
    }
    if (directive == kDirectiveIf) {
        return open_conditional(reader);
    }
    Conditions& cond = reader.conditions;
    if (!reader.line.operands[0].empty()) {
        return status::kIllegalOperand;
    }
    // Past this test depth is at least 1, which the index depth - 1 below and the decrement for
    // #ENDIF rely on.
    if (cond.depth == 0) {
        return status::kIfEndifMismatch;
    }
    if (directive == kDirectiveElse) {
        // Inside a skipped part the whole #IF stays skipped.
        if (!cond.saved[cond.depth - 1]) {
            // After #IF 0 skip is true and turns false here; after #IF 1 it is false and turns
            // true.
            cond.skip = !cond.skip;
        }
        return status::kNormal;
    }
    --cond.depth;
    cond.skip = cond.saved[cond.depth];
    return status::kNormal;
}

uint16_t apply_equ(Reader& reader)
{
    uint16_t value = 0;
    const uint16_t result = evaluate_operand(reader, reader.line.operands[0], value);
    if (result != status::kNormal) {
        return result;
    }
    // A name already in the list comes back as 16, which stops the reading.
    return add_symbol_label(reader.labels, reader.line.label, reader.line.comment, value);
}

// The start, length and element size of a data-area line. length comes in
// as the kind's own length, which an end operand replaces.
uint16_t evaluate_area(const Reader& reader, uint16_t& start, uint32_t& length,
                       uint16_t& element_size)
{
    const auto& operands = reader.line.operands;
    if (operands[0].empty()) {
        return status::kIllegalOperand;
    }
    uint16_t result = evaluate_operand(reader, operands[0], start);
    if (result != status::kNormal) {
        return result;
    }
    if (!operands[1].empty()) {
        uint16_t end = 0;
        result = evaluate_operand(reader, operands[1], end);
        if (result != status::kNormal) {
            return result;
        }
        if (end < start) {
            return status::kIllegalOperand;
        }
        // Both ends belong to the area, so 0x1000 to 0x10FF gives 256. The result needs 32 bits: 0
        // to 0xFFFF gives 65536. The test above keeps the subtraction from wrapping.
        length = static_cast<uint32_t>(end) - start + 1;
    }
    if (!operands[2].empty()) {
        result = evaluate_operand(reader, operands[2], element_size);
        if (result != status::kNormal) {
            return result;
        }
        // Compared with the length settled above: SAW with a start alone has length 2, so an
        // element size of 2 passes and 3 stops with 12. An omitted size stays at the caller's 0.
        if (element_size > length) {
            return status::kIllegalOperand;
        }
    }
    return status::kNormal;
}

// SA, SAB, SAS or SAW (keyword is the upper-case first field).
uint16_t apply_data_area(Reader& reader, const std::string& keyword)
{
    DataAreaKind kind = DataAreaKind::Bytes;
    uint32_t length = 1;
    // Plain SA has no third letter, and it and a letter not matched below both keep the byte kind
    // with length 1.
    const char kind_letter = keyword.size() > 2 ? keyword[2] : '\0';
    if (kind_letter == 'W') {
        kind = DataAreaKind::Words;
        length = 2;
    } else if (kind_letter == 'B') {
        kind = DataAreaKind::Bits;
    } else if (kind_letter == 'S') {
        kind = DataAreaKind::String;
    }
    uint16_t start = 0;
    uint16_t element_size = 0;
    uint16_t result = evaluate_area(reader, start, length, element_size);
    if (result == status::kNormal) {
        // The area goes in before its label, so it stays in the list even when the label is then
        // refused and the reading stops.
        result = add_data_area(reader.labels, kind, start, length, element_size);
    }
    if (result != status::kNormal || reader.line.label.empty()) {
        return result;
    }
    result = check_label_name(reader.line.label);
    if (result != status::kNormal) {
        return result;
    }
    return add_symbol_label(reader.labels, reader.line.label, reader.line.comment, start);
}

bool is_data_area_keyword(const std::string& keyword)
{
    // compare clips its range to the string, so an empty or one-letter keyword is simply unequal
    // and nothing throws.
    return keyword.size() <= 3 && keyword.compare(0, 2, "SA") == 0;
}

std::string located_text(std::string_view source_name, uint64_t line, const char* what);

// One split line; 0 to go on, else the stop code.
uint16_t apply_symbol_line(Reader& reader)
{
    std::string keyword;
    to_upper_copy(keyword, reader.line.keyword);
    if (!keyword.empty()) {
        const uint16_t directive = find_directive(keyword);
        if (directive != kNoDirective) {
            const uint16_t result = apply_directive(reader, directive);
            if (result != status::kNormal) {
                return result;
            }
        }
    }
    // Tested after the directives, since a skipped part could otherwise never see the #ELSE or
    // #ENDIF that ends it.
    if (reader.conditions.skip) {
        return status::kNormal;
    }
    if (!reader.line.label.empty()) {
        const uint16_t result = check_label_name(reader.line.label);
        if (result != status::kNormal) {
            return result;
        }
        if (keyword == "EQU") {
            return apply_equ(reader);
        }
        // A label needs something to name: a lone label or one before an
        // unknown keyword is refused rather than silently dropped.
        if (keyword.compare(0, 2, "SA") != 0) {
            return status::kOperationTypeMismatch;
        }
    }
    if (is_data_area_keyword(keyword)) {
        return apply_data_area(reader, keyword);
    }
    if (keyword == "EQU" && reader.line.label.empty()) {
        reader.unread_reason = "an EQU without a name is not read";
    } else if (!keyword.empty() && find_directive(keyword) == kNoDirective) {
        std::string next;
        // Looks for a definition written without its colon, such as NAME EQU 5, where NAME lands
        // in the keyword field. Just the first three characters of the operand count, and they
        // affect nothing but the wording of the warning.
        to_upper_copy(next, reader.line.operands[0]);
        reader.unread_reason =
            next.compare(0, 3, "EQU") == 0
                ? "not read, as a name needs a colon after it (NAME: EQU value)"
                : "not read, as it is neither a name, a data area nor a directive";
    }
    return status::kNormal;
}

// The warning for a line passed over: the reason, then the line as it stands.
std::string unread_line_warning(std::string_view source_name, uint64_t line, const char* reason,
                                const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t\r");
    // text must hold a character other than a blank or tab, as substr throws when first is npos.
    // The carriage return of a CR LF line is trimmed with the trailing blanks.
    return located_text(source_name, line, reason) + ": " + text.substr(first, last - first + 1);
}

std::string located_text(std::string_view source_name, uint64_t line, const char* what)
{
    char head[64];
    // The longest 64-bit number has 20 digits, so the text with its colons, blank and terminator
    // takes 24 of the 64 characters.
    std::snprintf(head, sizeof head, ":%llu: ", static_cast<unsigned long long>(line));
    return std::string(source_name) + head + what;
}

// Says what of the input was not read: the lines after a stop, what lies
// past the read limit or a read error, or a last line without a line feed.
void note_unread_part(const InputSource& source, std::string_view name, SymbolReadResult& result)
{
    const uint64_t line = source.line_counter;
    // The cases run from the most specific cause down, and one warning at most is added. A size
    // limit or read error also arrives with the end-of-file code and may leave a partial line, so
    // both are tested before the missing line feed.
    if (result.code != status::kEndOfFile) {
        result.warnings.push_back(
            located_text(name, line, "reading stopped at this error; later lines are not read"));
    } else if (source.too_large) {
        char what[128];
        std::snprintf(what, sizeof what,
                      "reading stopped after %llu bytes, the most that is read; "
                      "this line and later ones are not read",
                      static_cast<unsigned long long>(source.read_limit));
        result.warnings.push_back(located_text(name, line, what));
    } else if (source.failed) {
        result.warnings.push_back(located_text(
            name, line, "reading stopped at a read error; this line and later ones are not read"));
    } else if (!result.line_text.empty()) {
        result.warnings.push_back(
            located_text(name, line, "the last line is not read: it does not end with a line feed"));
    }
}

}  // namespace

// upper_word must already be in upper case. The whole word has to match, so #IFX gives
// kNoDirective.
uint16_t find_directive(std::string_view upper_word)
{
    for (const DirectiveRow& row : kDirectives) {
        if (upper_word == row.name) {
            return row.code;
        }
    }
    return kNoDirective;
}

SymbolReadResult read_symbols(InputSource& source, LabelStore& labels, std::string_view source_name)
{
    Reader reader{labels, {}, {}};
    SymbolReadResult result;
    uint16_t code = status::kNormal;
    while (code == status::kNormal) {
        // Starts from empty fields, so that no label, operand or comment of the line before
        // carries over.
        reader.line = SymbolLine{};
        code = read_text_line(source, result.line_text);
        if (code != status::kNormal) {
            break;
        }
        if (result.line_text.empty()) {
            continue;
        }
        code = split_symbol_line(result.line_text, reader.line);
        if (code == status::kNormal) {
            const size_t labels_before = labels.entries.size();
            const size_t areas_before = labels.areas.size();
            reader.unread_reason = nullptr;
            code = apply_symbol_line(reader);
            // Runs whatever code says, so an area whose label was refused still gets its line
            // number. The new elements take the current line: a labelled SA line that succeeds
            // adds one to each vector. Positions count from the first entry this call added, not
            // from the head of a list that already held some.
            result.label_lines.resize(result.label_lines.size() + labels.entries.size() - labels_before,
                                      source.line_counter);
            result.area_lines.resize(result.area_lines.size() + labels.areas.size() - areas_before,
                                     source.line_counter);
        }
        if (code == status::kNormal && reader.unread_reason != nullptr) {
            result.warnings.push_back(unread_line_warning(source_name, source.line_counter,
                                                          reader.unread_reason, result.line_text));
            ++result.lines_passed_over;
        }
    }
    result.code = code;
    result.line_number = source.line_counter;
    // An #IF still open at the end changes no code here; the count is handed to the caller.
    result.open_conditionals = reader.conditions.depth;
    // Has to come after result.code is set, as its first test reads it.
    note_unread_part(source, source_name, result);
    return result;
}
