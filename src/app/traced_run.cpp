#include "app/traced_run.h"

#include "app/command_line.h"
#include "app/console.h"
#include "app/pass_steps.h"
#include "app/run_messages.h"
#include "app/step_labels.h"
#include "formats/text_output.h"
#include "symbols/status_codes.h"
#include "trace/call_graph.h"
#include "trace/code_map.h"
#include "trace/data_plan.h"

namespace {

void refuse(RunContext& ctx, const std::string& argument, const char* reason)
{
    print_console(ctx.console, "Invalid Parameters.\n");
    print_diagnostic(ctx.diagnostics, "%s: %s; try 'hd61dis --help'", argument.c_str(), reason);
}

// The execute address, then every "--entry" as typed: a number as "/adr"
// takes it, else the name of a label. False after refusing a name that no
// label has.
bool collect_entries(RunContext& ctx, std::vector<uint16_t>& entries)
{
    if (ctx.image.execute_address != 0) {
        entries.push_back(ctx.image.execute_address);
    }
    for (const std::string& entry : ctx.options.entries) {
        uint16_t address = 0;
        if (parse_switch_value(entry, address) == status::kNormal) {
            entries.push_back(address);
            continue;
        }
        const LabelEntry* label = label_named(ctx.labels, entry);
        if (label == nullptr) {
            refuse(ctx, "--entry " + entry, "no label has this name, and it is no address");
            return false;
        }
        entries.push_back(label->address);
    }
    return true;
}

}  // namespace

bool prepare_traced_run(RunContext& ctx, TraceResult& result)
{
    TraceRequest request;
    if (!collect_entries(ctx, request.entries)) {
        return false;
    }
    request.jump_tables = ctx.options.jump_tables;
    request.options = step_options(ctx, false);
    result = trace_code(ctx.image, ctx.labels, request);
    for (const TraceWarning& warning : result.warnings) {
        print_run_warning(ctx, "%s: %s", ctx.options.source_name.c_str(), warning.text.c_str());
    }
    if (result.entry_points.empty()) {
        refuse(ctx, "--trace",
               "no entry point inside the image: give an execute address (/adr START EXEC), "
               "--entry ADDR|NAME or --jump-table FIRST,LAST");
        return false;
    }
    // The areas are planned before the entry labels exist; the plan counts
    // the labels to come at every entry point.
    const std::vector<DataArea> areas = plan_data_areas(ctx.image, ctx.labels, result);
    for (const uint16_t entry : result.entry_points) {
        (void)add_auto_label(ctx.labels, ctx.image, AutoLabelKind::Jump, entry);
    }
    for (const DataArea& area : areas) {
        (void)add_data_area(ctx.labels, area.kind, area.start, area.length, 0);
    }
    return true;
}

int apply_traced_labels(RunContext& ctx, const TraceResult& result)
{
    for (const TracedInstruction& instruction : result.instructions) {
        for (unsigned i = 0; i < instruction.reference_count; ++i) {
            apply_reference_label(ctx, instruction.references[i]);
        }
    }
    print_progress(ctx, " PASS %d END \n", 1);
    return 1;
}

std::string traced_map_text(const RunContext& ctx, const TraceResult& result, const char* prefix)
{
    std::string text = prefix;
    append_line_end(text);
    return text + code_map_text(code_map_of(ctx.image, result), prefix);
}

std::string call_graph_text(const RunContext& ctx, const TraceResult& result)
{
    const auto name_of = [&ctx](uint16_t address) {
        const LabelEntry* label = label_at(ctx.labels, address);
        return label != nullptr ? std::string(label->name.view()) : std::string();
    };
    std::string text;
    append_text_raw(text, call_graph_dot(call_graph_of(ctx.image, result), name_of));
    return text;
}
