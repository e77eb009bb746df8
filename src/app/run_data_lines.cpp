/*
 * Connects the data renderers to a run: each wrapper builds a short-lived sink over the run's
 * context, and the renderer's callbacks reach the run's index, body text and picture list through
 * it.
 */
#include "app/run_data_lines.h"

#include "app/body_text.h"
#include "app/picture_files.h"
#include "app/run_layout.h"
#include "dataareas/data_rendering.h"

RunDataLines::RunDataLines(RunContext& ctx)
    : ctx_(ctx),
      output_(ctx.image, ctx.labels, body_layout_of(ctx), *ctx.state.output, *this)
{
    output_.pictures = ctx.options.extract_pictures;
    output_.whole_bands_only = ctx.options.exact;
}

void RunDataLines::line_written(uint16_t address, bool labelled)
{
    // Without an index, label lines go unnoted, but the text is still spilled.
    if (labelled && ctx_.state.body_index != nullptr) {
        ctx_.state.body_index->note_label_line(address);
    }
    spill_body_text(ctx_.state);
}

bool RunDataLines::take_picture(PictureRequest& request)
{
    return hold_picture(ctx_, request);
}

void render_data_range(RunContext& ctx, uint32_t first, uint32_t last)
{
    RunDataLines data(ctx);
    // The DataOutput argument selects the renderer's own overload, so this is no recursion.
    render_data_range(data.output(), first, last);
}

void render_db_lines(RunContext& ctx, uint32_t first, uint32_t last)
{
    RunDataLines data(ctx);
    render_db_lines(data.output(), first, last);
}

void render_db_lines_from(RunContext& ctx, uint16_t address, uint32_t first, uint32_t last)
{
    RunDataLines data(ctx);
    render_db_lines_from(data.output(), address, first, last);
}
