#pragma once
// The body line layout that the switches ask for.
#include "app/run_context.h"
#include "app/run_options.h"
#include "disasm/line_layout.h"

inline LineLayout line_layout_of(const RunOptions& options)
{
    LineLayout layout;
    layout.tabs = options.tab_layout;
    layout.source = options.source_mode;
    layout.named_registers = options.named_specific_registers;
    layout.charset = options.charset;
    return layout;
}

// The layout of a disassembly's body: with "--xref" every label line
// carries the run's cross-references.
inline LineLayout body_layout_of(const RunContext& ctx)
{
    LineLayout layout = line_layout_of(ctx.options);
    if (ctx.options.cross_references) {
        layout.cross_references = &ctx.cross_references;
    }
    return layout;
}
