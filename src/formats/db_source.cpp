/*
 * Renders the image as DB source by pointing the run's shared output at the caller's string while
 * the line renderer works, then putting the previous output back.
 */
#include "formats/db_source.h"

#include "app/console.h"
#include "dataareas/data_rendering.h"
#include "formats/text_output.h"

int write_db_source(RunContext& ctx, std::string& out)
{
    append_text(out, "ORG\t&H%04X\n", ctx.image.start_address);
    std::string* previous = ctx.state.output;
    ctx.state.output = &out;
    // The last offset is size - 1, which has no meaning for an empty image; that one gets the ORG
    // line alone.
    if (ctx.image.size > 0) {
        render_db_lines(ctx, 0, ctx.image.size - 1);
    }
    ctx.state.output = previous;
    print_console(ctx.console, "DB format File Created.\n");
    return 0;
}
