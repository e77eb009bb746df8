/*
 * Runs the trace and carries its result into the label store, the listing steps and the map and
 * graph texts. prepare_traced_run comes first: it fills the TraceResult that the other functions
 * read and adds the planned areas and entry labels to ctx. apply_traced_labels then hands on the
 * references of the traced instructions. While lines are produced, traced_data_step supplies steps
 * for bytes no path reached, and the map and graph writers work from the same result.
 */
#include "app/traced_run.h"

#include <algorithm>

#include "app/command_line.h"
#include "app/body_text.h"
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
    print_refused_argument(ctx.console, ctx.diagnostics, argument, reason);
}

// The execute address, then every "--entry" as typed: a number as "/adr"
// takes it, else the name of a label. False after refusing a name that no
// label has.
bool collect_entries(RunContext& ctx, std::vector<uint16_t>& entries)
{
    // An execute address of 0 counts as not given, so it adds no entry point.
    if (ctx.image.execute_address != 0) {
        entries.push_back(ctx.image.execute_address);
    }
    for (const std::string& entry : ctx.options.entries) {
        uint16_t address = 0;
        // The number reading is tried first, so a label whose name also parses as a number cannot
        // be reached by that name here.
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
    // As one report, whose lines go out together.
    Report warnings;
    warnings.reserve(result.warnings.size());
    for (const TraceWarning& warning : result.warnings) {
        warnings.push_back(
            ReportLine{ReportChannel::Warning, ctx.options.source_name + ": " + warning.text});
    }
    print_run_report(ctx, warnings);
    // Tested after the warnings are printed, so the user has already seen what the trace had to
    // say when the refusal appears.
    if (result.entry_points.empty()) {
        refuse(ctx, "--trace",
               "no entry point inside the image: give an execute address (/adr START EXEC), "
               "--entry ADDR|NAME or --jump-table FIRST,LAST");
        return false;
    }
    // The areas are planned before the entry labels exist; the plan counts
    // the labels to come at every entry point.
    const std::vector<DataArea> areas = plan_data_areas(ctx.image, ctx.labels, result);
    // Labels and areas are added only now, after both trace_code and plan_data_areas have worked
    // on the label store as the symbol file left it.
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

namespace {

// True for a data byte outside the areas in ctx.labels. The bound comes first, so an offset past
// the end is simply false; callers rely on this to look ahead and to end their loops.
bool untraced(const RunContext& ctx, const TraceResult& result, uint32_t offset)
{
    return offset < result.roles.size() && result.roles[offset] == ByteRole::Data &&
           (ctx.labels.areas.empty() ||
            data_area_at(ctx.labels, result.layout.address_of(offset)) == nullptr);
}

}  // namespace

bool traced_data_step(const RunContext& ctx, const TraceResult& result, Cursor cursor,
                      Step& step)
{
    const AddressLayout& layout = result.layout;
    if (layout.word_end == 0 || !untraced(ctx, result, cursor.offset)) {
        return false;
    }
    step = Step{};
    step.kind = StepKind::CutPiece;
    step.at = cursor;
    step.word_area = layout.in_words(cursor.address);
    uint32_t shown = 0;
    uint32_t taken = 0;
    if (step.word_area) {
        const uint16_t second = static_cast<uint16_t>(cursor.address + 1);
        // Addresses count words here while offsets count bytes: from address 0x100 at offset
        // 0x200, the second word is address 0x101 at offset 0x202. A label there has to begin its
        // own line, so the step then stops after one word.
        const bool two = layout.in_words(second) && second <= layout.word_last &&
                         untraced(ctx, result, cursor.offset + 2u) &&
                         label_at(ctx.labels, second) == nullptr;
        taken = two ? 4 : 2;
        // The image may end inside a word. With a size of 7 and the cursor at offset 6, taken is 2
        // but shown is 1, which keeps the byte copy below within the image.
        shown = std::min<uint32_t>(taken, layout.size - cursor.offset);
        step.next = Cursor{static_cast<uint16_t>(cursor.address + taken / 2),
                           static_cast<uint16_t>(cursor.offset + taken)};
        step.ends_pass = step.next.address > layout.word_last;
    } else {
        uint32_t end = cursor.offset + 1;
        // Ends at the first traced byte, at a byte in a data area or at the end of the roles,
        // where untraced turns false.
        while (untraced(ctx, result, end)) {
            ++end;
        }
        taken = shown = end - cursor.offset;
        // Summed in 32 bits so that passing the top of memory is noticed: 0xFFF0 plus 0x20 gives
        // 0x10010 and ends the pass, while the 16-bit address would have wrapped to 0x0010.
        const uint32_t next = uint32_t{cursor.address} + taken;
        step.next = Cursor{static_cast<uint16_t>(next), static_cast<uint16_t>(end)};
        step.ends_pass = next >= 0xFFFF || step.next.address > layout.end;
    }
    step.length = taken;
    step.shown = static_cast<uint16_t>(shown);
    // Only the first four bytes are copied into the step; for a longer run, shown still gives the
    // full count.
    for (uint32_t k = 0; k < shown && k < 4; ++k) {
        step.bytes[k] = ctx.image.bytes[cursor.offset + k];
    }
    return true;
}

std::string traced_map_text(const TraceResult& result, const char* prefix)
{
    std::string text = prefix;
    append_line_end(text);
    return text + code_map_text(code_map_of(result), prefix);
}

void write_traced_map(const TraceResult& result, const char* prefix, std::string& text,
                      PendingOutput& file)
{
    text += prefix;
    append_line_end(text);
    // Called with the growing text, which is written out once it reaches kBodyChunk. A shorter
    // rest stays in text, so the caller has to write it.
    append_code_map_text(code_map_of(result), prefix, text, [&file](std::string& part) {
        if (part.size() >= kBodyChunk) {
            write_output_part(file, part);
        }
    });
}

std::string call_graph_text(const RunContext& ctx, const TraceResult& result)
{
    // An address without a label gives an empty name, leaving it to call_graph_dot how such a node
    // is shown.
    const auto name_of = [&ctx](uint16_t address) {
        const LabelEntry* label = label_at(ctx.labels, address);
        return label != nullptr ? std::string(label->name.view()) : std::string();
    };
    std::string text;
    append_text_raw(text, call_graph_dot(call_graph_of(ctx.image, result), name_of));
    return text;
}
