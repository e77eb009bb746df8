/*
 * Turns the run's labels into the text of a symbol file and writes side outputs in two stages.
 * exported_symbol_text makes the text, a hold function writes it to a PendingOutput, and a publish
 * function later puts that same PendingOutput in place, so hold has to succeed first. The symbol
 * export pair wraps the general side output pair and treats a run without the option as a success
 * with nothing to do. Failures of either stage end in report_failure.
 */
#include "app/symbol_export_file.h"

#include <ctime>
#include <string_view>

#include "app/console.h"
#include "app/platform.h"
#include "app/run_messages.h"
#include "symbols/symbol_export.h"

namespace {

// Today's date in UTC, as "YYYY-MM-DD".
std::string today()
{
    std::tm parts{};
    // The ten characters of a date and the closing null fit easily. When utc_now fails the text
    // stays empty, and so does the date in the header.
    char text[16] = "";
    if (utc_now(parts)) {
        std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    }
    return text;
}

// A word that needs no quotes; on Windows '\' parts folders and is plain.
bool plain_word(const std::string& word, PathStyle style)
{
    // An empty word has to be quoted, or it would vanish from the line and the words after it
    // would move up by one.
    if (word.empty()) {
        return false;
    }
    const std::string_view marks = style == PathStyle::Windows ? "/._-+=:,@\\" : "/._-+=:,@%";
    for (const char c : word) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || marks.find(c) != std::string_view::npos;
        if (!plain) {
            return false;
        }
    }
    return true;
}

void report_failure(RunContext& ctx, const PendingOutput& file)
{
    print_console(ctx.console, "File Create Error.\n");
    print_diagnostic(ctx.diagnostics, "%s: %s", file.path.c_str(), file.failure.c_str());
}

}  // namespace

namespace {

// A word in single quotes, each quote of its own as '\''.
void put_posix_quoted(std::string& text, const std::string& word)
{
    text += '\'';
    for (const char c : word) {
        // A quote cannot be escaped inside single quotes, so the string is closed, an escaped
        // quote added and the string opened again: a'b becomes 'a'\''b'.
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    text += '\'';
}

// A word in double quotes as a Windows program reads its arguments back:
// a quote inside is \", and the backslashes before a quote are doubled.
void put_windows_quoted(std::string& text, const std::string& word)
{
    text += '"';
    size_t backslashes = 0;
    for (const char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are counted until the next character shows what they mean. Before a quote,
        // one backslash becomes three, two for itself and one for the quote; before an ordinary
        // character the count is written unchanged.
        text.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        text += c;
    }
    text.append(2 * backslashes, '\\');
    text += '"';
}

}  // namespace

std::string command_line_text(const std::vector<std::string>& words, PathStyle style)
{
    std::string text;
    for (const std::string& word : words) {
        // Even an empty word adds its two quotes, so text is empty only before the first word.
        if (!text.empty()) {
            text += ' ';
        }
        if (plain_word(word, style)) {
            text += word;
        } else if (style == PathStyle::Windows) {
            put_windows_quoted(text, word);
        } else {
            put_posix_quoted(text, word);
        }
    }
    return text;
}

std::string exported_symbol_text(RunContext& ctx)
{
    const std::string& path = ctx.options.export_symbols;
    if (path.empty()) {
        return std::string();
    }
    SymbolFileHeader header;
    header.source_name = ctx.options.source_name;
    header.date = today();
    header.command_line = command_line_text(ctx.options.command_words, host_path_style());
    ExportedSymbols exported = export_symbol_file(ctx.labels, header);
    for (const std::string& reason : exported.left_out) {
        print_run_warning(ctx, "%s: %s", path.c_str(), reason.c_str());
    }
    // A member of a local is not moved by a plain return, so without std::move the whole text
    // would be copied.
    return std::move(exported.text);
}

bool hold_side_output(RunContext& ctx, const std::string& path, const std::string& text,
                      PendingOutput& file)
{
    if (!begin_output(file, path, ctx.source_identity)) {
        report_failure(ctx, file);
        return false;
    }
    file.lf_line_ends = ctx.options.lf_line_ends;
    std::string part = text;
    if (!write_output_part(file, part) || !finish_output(file)) {
        report_failure(ctx, file);
        return false;
    }
    return true;
}

bool publish_side_output(RunContext& ctx, PendingOutput& file)
{
    if (!publish_output(file)) {
        report_failure(ctx, file);
        return false;
    }
    note_written(ctx, file.path);
    return true;
}

bool hold_symbol_export(RunContext& ctx, const std::string& text, PendingOutput& file)
{
    const std::string& path = ctx.options.export_symbols;
    // With an empty path the file is never begun, and publish_symbol_export makes the same test,
    // so it leaves the untouched file alone.
    return path.empty() || hold_side_output(ctx, path, text, file);
}

bool publish_symbol_export(RunContext& ctx, PendingOutput& file)
{
    return ctx.options.export_symbols.empty() || publish_side_output(ctx, file);
}
