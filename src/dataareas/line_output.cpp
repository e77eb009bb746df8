#include "dataareas/line_output.h"

#include "app/body_text.h"
#include "disasm/line_writer.h"

void write_line(RunContext& ctx)
{
    if (ctx.state.output == nullptr) {
        return;
    }
    LineLayout layout;
    layout.tabs = ctx.options.tab_layout;
    layout.source = ctx.options.source_mode;
    layout.named_registers = ctx.options.named_specific_registers;
    layout.charset = ctx.options.charset;
    const bool labelled = write_list_line(ctx.line, ctx.labels, layout, *ctx.state.output);
    if (labelled && ctx.state.label_line_marks != nullptr) {
        (*ctx.state.label_line_marks)[ctx.line.address] = 1;
    }
    spill_body_text(ctx.state);
}
