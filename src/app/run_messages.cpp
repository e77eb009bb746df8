/*
 * Prints the run's messages and keeps its warning count. Progress lines go to the console; single
 * warnings, the strict verdict and the "wrote" notes go to the diagnostics stream.
 * print_run_warning and print_run_report both raise ctx.warnings, and strict_failure reads it, so
 * that check belongs after every step that may warn.
 */
#include "app/run_messages.h"

#include <cstdarg>

#include "formats/text_format.h"

void print_progress(RunContext& ctx, const char* format, ...)
{
    if (ctx.options.quiet) {
        return;
    }
    va_list args;
    va_start(args, format);
    const std::string text = format_text_v(format, args);
    va_end(args);
    ctx.console.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void print_run_warning(RunContext& ctx, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = format_text_v(format, args);
    va_end(args);
    // The text is already formatted, so it is passed as an argument to "%s". Used as the format
    // itself, a percent sign from a file name would be taken for a conversion.
    print_warning(ctx.diagnostics, "%s", text.c_str());
    ++ctx.warnings;
}

void print_run_report(RunContext& ctx, const Report& report)
{
    ctx.warnings += print_report(ctx.console, ctx.diagnostics, report, ctx.options.quiet);
}

bool strict_failure(RunContext& ctx)
{
    if (!ctx.options.strict || ctx.warnings == 0) {
        return false;
    }
    print_diagnostic(ctx.diagnostics, "--strict: %u warning%s; no output is written", ctx.warnings,
                     ctx.warnings == 1 ? "" : "s");
    return true;
}

void note_written(RunContext& ctx, const std::string& path)
{
    if (ctx.options.verbose) {
        print_diagnostic(ctx.diagnostics, "wrote %s", path == "-" ? "standard output" : path.c_str());
    }
}
