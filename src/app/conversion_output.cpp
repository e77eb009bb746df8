/*
 * Renders the image in the chosen conversion format and writes it to the output file. The name is
 * claimed and the output begun first, then the whole content is built in memory, and the commit
 * comes last, so a failure before it returns false with nothing committed.
 */
#include "app/conversion_output.h"

#include "app/console.h"
#include "app/run_messages.h"
#include "app/output_file.h"
#include "app/platform.h"
#include "app/run_layout.h"
#include "dataareas/db_source.h"
#include "formats/format_tables.h"

namespace {

void report_write_failure(RunContext& ctx, const PendingOutput& output, const char* message)
{
    print_console(ctx.console, "%s", message);
    print_diagnostic(ctx.diagnostics, "%s: %s", output.path.c_str(), output.failure.c_str());
}

// The DB lines are rendered above the formats, so their writer is not in
// the formats' table.
WriteOutcome render_conversion(RunContext& ctx, ImageWriter writer)
{
    if (ctx.options.conversion == ConversionTarget::DbSource) {
        return write_db_source(ctx.image, ctx.labels, line_layout_of(ctx.options));
    }
    // A copy, so that the host's path style reaches the writer without changing the run's options.
    WriterOptions settings = ctx.options.writer;
    settings.path_style = host_path_style();
    return writer(ctx.image, ctx.output_name, settings);
}

}  // namespace

bool write_conversion(RunContext& ctx)
{
    PendingOutput output;
    std::string clash;
    if (!claim_output(ctx.files, ctx.output_name, clash)) {
        print_console(ctx.console, "File Create Error.\n");
        print_diagnostic(ctx.diagnostics, "%s: %s", ctx.output_name.c_str(), clash.c_str());
        return false;
    }
    if (!begin_output(output, ctx.output_name, ctx.source_identity)) {
        report_write_failure(ctx, output, "File Create Error.\n");
        return false;
    }
    const ImageWriter writer = writer_for_conversion(ctx.options.conversion);
    // Only DbSource may go on with a null writer, because render_conversion branches off before
    // calling it.
    if (writer == nullptr && ctx.options.conversion != ConversionTarget::DbSource) {
        print_console(ctx.console, "Format not supported.\n");
        return false;
    }
    WriteOutcome written = render_conversion(ctx, writer);
    // The standard-error lines go out at once; the console lines tell of a
    // file that exists only after the commit.
    Report held;
    Report at_once;
    for (ReportLine& line : written.report) {
        // With Console, Warning, Progress in the report, the warning goes out now and the other
        // two wait in held, still in order.
        const bool console = line.channel == ReportChannel::Console ||
                             line.channel == ReportChannel::Progress;
        (console ? held : at_once).push_back(std::move(line));
    }
    print_run_report(ctx, at_once);
    // Asked once the warnings are out and before the commit, so a strict failure still shows its
    // causes.
    if (strict_failure(ctx)) {
        return false;
    }
    if (!commit_output(output, written.bytes)) {
        report_write_failure(ctx, output, "File Write Error.\n");
        return false;
    }
    note_written(ctx, output.path);
    print_run_report(ctx, held);
    return true;
}
