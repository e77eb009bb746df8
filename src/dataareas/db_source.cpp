#include "dataareas/db_source.h"

#include "dataareas/data_rendering.h"
#include "formats/text_output.h"

WriteOutcome write_db_source(RunContext& ctx)
{
    WriteOutcome outcome;
    append_text(outcome.bytes, "ORG\t&H%04X\n", ctx.image.start_address);
    std::string* previous = ctx.state.output;
    ctx.state.output = &outcome.bytes;
    if (ctx.image.size > 0) {
        render_db_lines(ctx, 0, ctx.image.size - 1);
    }
    ctx.state.output = previous;
    report_progress(outcome.report, "DB format File Created.\n");
    return outcome;
}
