/*
 * Reads the symbol file line by line into the label store of the run context and obeys its
 * conditional parts. read_symbol_file opens the source, and read_symbol_source loops over its
 * lines: a line is split into ctx.line, and apply_symbol_line then acts on it. Directives change
 * ctx.conditions first, and its skip flag decides whether the rest of a line takes effect. Results
 * travel up as status codes: 0 goes on, and another value ends the loop, the end of the file
 * included. Entries stored before an error are not taken back.
 */
#include "symbols/symbol_file.h"

#include <array>

#include "app/console.h"
#include "app/source_files.h"
#include "formats/text_lines.h"
#include "symbols/error_messages.h"
#include "symbols/expression.h"
#include "symbols/status_codes.h"

namespace {

constexpr const char* kSymbolFileName = "symbol.h";
constexpr size_t kFieldCount = 4;
constexpr size_t kFieldLimit = 32;    // a field reaching this length is refused
constexpr size_t kLabelLimit = 8;
constexpr size_t kCommentLimit = 79;
// An #IF that brings the depth to this number stops the reading, so 254 may be open at once and
// the 255th is refused.
constexpr uint16_t kNestingLimit = 255;

constexpr uint16_t kDirectiveIf = 0;
constexpr uint16_t kDirectiveElse = 1;
constexpr uint16_t kDirectiveEndif = 2;

struct DirectiveRow {
    uint16_t code;
    const char* name;
};
constexpr std::array<DirectiveRow, 3> kDirectives = {{
    {kDirectiveIf, "#IF"},
    {kDirectiveElse, "#ELSE"},
    {kDirectiveEndif, "#ENDIF"},
}};

// An operand of the symbol file: its value, or the stop code (an undefined
// label is 20 here, whatever the evaluator allows).
uint16_t evaluate_operand(const RunContext& ctx, const std::string& text, uint16_t& value)
{
    uint16_t label_status = status::kLabelsKnown;
    const uint16_t result = evaluate_expression(ctx.labels, text, label_status, value);
    if (result != status::kNormal) {
        return result;
    }
    // The evaluator can succeed and still report an unknown label through label_status. Making
    // that a stop code means a label must be in the store before a line uses it, in an #IF as well
    // as in EQU or a data area.
    return label_status == status::kLabelsUnknown ? status::kUndefinedLabel : status::kNormal;
}

// Keeps the skip state of nested conditionals. cond.skip says whether lines are passed over now,
// and cond.stack[n] holds what it was outside the nth open #IF, counted from 0. With skip at 0,
// "#IF 0" saves 0 and sets skip to 1, #ELSE turns it to 0, and #ENDIF puts the saved 0 back.
uint16_t apply_directive(RunContext& ctx, uint16_t directive)
{
    const ListLine& line = ctx.line;
    SymbolConditions& cond = ctx.conditions;
    if (!line.label.empty()) {
        return status::kIllegalOperand;
    }
    if (directive == kDirectiveIf) {
        if (!line.operand[2].empty()) {
            return status::kIllegalOperand;
        }
        // Evaluated inside skipped parts too, so their errors still stop the reading.
        uint16_t condition = 0;
        const uint16_t result = evaluate_operand(ctx, line.operand[1], condition);
        if (result != status::kNormal) {
            return result;
        }
        // Has to precede the store below, where the depth is the index.
        if (cond.depth >= kNestingLimit) {
            return status::kIfEndifMismatch;
        }
        cond.stack[cond.depth] = cond.skip;
        if (cond.skip == 0 && condition == 0) {
            cond.skip = 1;
        }
        ++cond.depth;
        return cond.depth >= kNestingLimit ? status::kIfEndifMismatch : status::kNormal;
    }
    if (!line.operand[1].empty()) {
        return status::kIllegalOperand;
    }
    if (cond.depth == 0) {
        return status::kIfEndifMismatch;
    }
    if (directive == kDirectiveElse) {
        // Inside a skipped part the whole #IF stays skipped.
        if (cond.stack[cond.depth - 1] == 0) {
            cond.skip = cond.skip == 0 ? 1 : 0;
        }
        return status::kNormal;
    }
    --cond.depth;
    cond.skip = cond.stack[cond.depth];
    return status::kNormal;
}

// Relies on apply_symbol_line having checked that a label is there and passes check_label_name.
// The operand is evaluated first, so a bad one adds no label.
uint16_t apply_equ(RunContext& ctx)
{
    uint16_t value = 0;
    const uint16_t result = evaluate_operand(ctx, ctx.line.operand[1], value);
    if (result != status::kNormal) {
        return result;
    }
    return add_symbol_label(ctx.labels, ctx.line.label, ctx.line.comment, value);
}

// SA, SAB, SAS or SAW (keyword is the upper-case F1).
uint16_t apply_data_area(RunContext& ctx, const std::string& keyword)
{
    const ListLine& line = ctx.line;
    DataAreaKind kind = DataAreaKind::Bytes;
    uint32_t length = 1;
    const char kind_letter = keyword.size() > 2 ? keyword[2] : '\0';
    if (kind_letter == 'W') {
        kind = DataAreaKind::Words;
        length = 2;
    } else if (kind_letter == 'B') {
        kind = DataAreaKind::Bits;
    } else if (kind_letter == 'S') {
        kind = DataAreaKind::String;
    }
    if (line.operand[1].empty()) {
        return status::kIllegalOperand;
    }
    uint16_t start = 0;
    uint16_t result = evaluate_operand(ctx, line.operand[1], start);
    if (result != status::kNormal) {
        return result;
    }
    if (!line.operand[2].empty()) {
        uint16_t end = 0;
        result = evaluate_operand(ctx, line.operand[2], end);
        if (result != status::kNormal) {
            return result;
        }
        if (end < start) {
            return status::kIllegalOperand;
        }
        // The end belongs to the area: 0x100 to 0x10F gives 16. The sum needs 32 bits, since 0 to
        // 0xFFFF gives 65536.
        length = static_cast<uint32_t>(end) - start + 1;
    }
    uint16_t element_size = 0;
    if (!line.operand[3].empty()) {
        result = evaluate_operand(ctx, line.operand[3], element_size);
        if (result != status::kNormal) {
            return result;
        }
        if (element_size > length) {
            return status::kIllegalOperand;
        }
    }
    // The area is stored before its label, so a label refused by add_symbol_label stops the
    // reading with the area already in the store.
    result = add_data_area(ctx.labels, kind, start, length, element_size);
    if (result != status::kNormal) {
        return result;
    }
    if (line.label.empty()) {
        return status::kNormal;
    }
    result = check_label_name(line.label);
    if (result != status::kNormal) {
        return result;
    }
    return add_symbol_label(ctx.labels, line.label, line.comment, start);
}

bool is_data_area_keyword(const std::string& keyword)
{
    return keyword.size() <= 3 && keyword.compare(0, 2, "SA") == 0;
}

// One split line; 0 to go on, else the stop code.
uint16_t apply_symbol_line(RunContext& ctx)
{
    std::string keyword;
    // Keywords match in either case because the tests below use this upper-case copy; ctx.line
    // keeps the text as written.
    to_upper_copy(keyword, ctx.line.operand[0]);
    if (!keyword.empty()) {
        const uint16_t directive = find_directive(keyword);
        // This code is find_directive's answer for "no directive", so it has to differ from the
        // directive codes 0, 1 and 2.
        if (directive != status::kOperationTypeMismatch) {
            const uint16_t result = apply_directive(ctx, directive);
            if (result != status::kNormal) {
                return result;
            }
        }
    }
    // Tested after the directives, or an #ELSE or #ENDIF could not end a skipped part. Labels and
    // keywords of skipped lines go unchecked, but an error in splitting them still stops the
    // reading.
    if (ctx.conditions.skip != 0) {
        return status::kNormal;
    }
    if (!ctx.line.label.empty()) {
        const uint16_t result = check_label_name(ctx.line.label);
        if (result != status::kNormal) {
            return result;
        }
        if (keyword == "EQU") {
            return apply_equ(ctx);
        }
        // A label needs something to name: a lone label or one before an
        // unknown keyword is refused rather than silently dropped.
        if (keyword.compare(0, 2, "SA") != 0) {
            return status::kOperationTypeMismatch;
        }
    }
    if (is_data_area_keyword(keyword)) {
        return apply_data_area(ctx, keyword);
    }
    return status::kNormal;
}

}  // namespace

uint16_t find_directive(const std::string& upper_word)
{
    for (const DirectiveRow& row : kDirectives) {
        if (upper_word == row.name) {
            return row.code;
        }
    }
    return status::kOperationTypeMismatch;
}

// Walks the line once and appends characters to the current field, so record has to be cleared
// beforehand. "TOP: EQU 1 + 2 ;x" gives the label "TOP", operand[0] "EQU", operand[1] "1+2" and
// the comment "x".
uint16_t split_symbol_line(const std::string& line, ListLine& record)
{
    size_t field = 0;
    bool label_taken = false;
    for (size_t at = 0; at < line.size(); ++at) {
        const char c = line[at];
        std::string& current = record.operand[field];
        if (c == '\0' || c == '\n') {
            return status::kNormal;
        }
        if (c == ';') {
            record.comment = line.substr(at + 1, kCommentLimit);
            const size_t nul = record.comment.find('\0');
            if (nul != std::string::npos) {
                record.comment.resize(nul);
            }
            return status::kNormal;
        }
        if (c == ':') {
            if (label_taken) {
                return field == 0 ? status::kLabelAlreadyDefined : status::kIllegalOperand;
            }
            // A blank before the colon has already closed field 0, so "TOP :" ends up here.
            if (field != 0) {
                return status::kIllegalOperand;
            }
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
                // Returning here keeps the next character from indexing operand[4]. What follows
                // the comma after the fourth field, a comment included, is not read.
                if (field == kFieldCount) {
                    return status::kNormal;
                }
            }
            continue;
        }
        current += c;
        // Tested after the append, so an accepted field has at most 31 characters.
        if (current.size() >= kFieldLimit) {
            return status::kOperandTooLong;
        }
    }
    return status::kNormal;
}

namespace {

// At the end of the input: says what of the file was not read because the
// reading stopped before the file's real end, or because its last line has
// no line feed.
void warn_about_unread_end(RunContext& ctx, const InputSource& source, const std::string& text)
{
    const auto line = static_cast<unsigned long long>(source.line_counter);
    // The source flags are tested before the leftover text, so a reading cut short is not put down
    // to a missing line feed.
    if (source.too_large) {
        print_warning(ctx.diagnostics,
                      "%s:%llu: reading stopped after %llu bytes, the most that is read; "
                      "this line and later ones are not read",
                      kSymbolFileName, line, static_cast<unsigned long long>(source.read_limit));
    } else if (source.failed) {
        print_warning(ctx.diagnostics,
                      "%s:%llu: reading stopped at a read error; this line and later ones are not read",
                      kSymbolFileName, line);
    } else if (!text.empty()) {
        print_warning(ctx.diagnostics, "%s:%llu: the last line is not read: it does not end with a line feed",
                      kSymbolFileName, line);
    }
}

}  // namespace

uint16_t read_symbol_source(RunContext& ctx, InputSource& source)
{
    uint16_t result = status::kNormal;
    std::string text;
    while (result == status::kNormal) {
        // Has to run for each line: the splitter appends, and it does not reset fields that a
        // shorter line leaves unused.
        clear_list_line(ctx.line);
        result = read_text_line(source, text);
        if (result != status::kNormal) {
            break;
        }
        if (text.empty()) {
            continue;
        }
        result = split_symbol_line(text, ctx.line);
        if (result == status::kNormal) {
            result = apply_symbol_line(ctx);
        }
    }
    // The loop ends with a nonzero code, and the end of the file is the one that is no error.
    // After a refused line, text still holds that line for the message, and %03d prints code 7 as
    // 007.
    if (result != status::kEndOfFile) {
        print_console(ctx.console, "ERROR CODE:%03d %s\n", result, error_message_for(result));
        print_console(ctx.console, " %s\n", text.c_str());
        print_warning(ctx.diagnostics, "%s:%llu: reading stopped at this error; later lines are not read",
                      kSymbolFileName, static_cast<unsigned long long>(source.line_counter));
    } else {
        warn_about_unread_end(ctx, source, text);
    }
    return result;
}

// Returns 0 when the file cannot be opened, and otherwise the code that ended the reading, which
// is kEndOfFile after a complete one. Both 0 and kEndOfFile thus mean that no line was refused.
uint16_t read_symbol_file(RunContext& ctx)
{
    InputSource source;
    OpenFailure failure = OpenFailure::None;
    if (!open_file_source(source, kSymbolFileName, &failure)) {
        // A missing file is the normal case of a run without symbols.
        if (failure == OpenFailure::NotRegular) {
            print_warning(ctx.diagnostics, "%s: not a regular file; no symbols are read", kSymbolFileName);
        } else if (failure == OpenFailure::Unreadable) {
            print_warning(ctx.diagnostics, "%s: cannot be opened for reading; no symbols are read",
                          kSymbolFileName);
        }
        return status::kNormal;
    }
    print_console(ctx.console, "Read Symbol file.\n");
    const uint16_t result = read_symbol_source(ctx, source);
    close_source(source);
    return result;
}
