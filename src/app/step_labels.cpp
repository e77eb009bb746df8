#include "app/step_labels.h"

#include "app/console.h"

namespace {

// Every generated label of a run is asked for here.
void report_target(RunContext& ctx, AutoLabelKind kind, uint16_t address)
{
    const AutoLabelResult result = add_auto_label(ctx.labels, ctx.image, kind, address);
    if (result.out_of_room && !ctx.labels.out_of_memory_warned) {
        ctx.labels.out_of_memory_warned = true;
        print_console(ctx.console, "Warning: No more labels can be added.\n");
    }
}

// A data reference names its target in every pass, so its label (or the
// label of the data area around it) is used even where no line shows it.
void mark_data_reference(LabelStore& labels, uint16_t address)
{
    if (use_label_at(labels, address) != nullptr) {
        return;
    }
    if (const DataArea* area = data_area_at(labels, address)) {
        use_label_at(labels, area->start);
    }
}

}  // namespace

void apply_reference_label(RunContext& ctx, const Reference& reference)
{
    report_target(ctx, reference.kind, reference.target);
    if (reference.kind == AutoLabelKind::Data) {
        mark_data_reference(ctx.labels, reference.target);
    }
}

// Every step of an analysis pass comes here, so the label store's adding
// and lookups are built in (flatten).
[[gnu::flatten]]
void apply_step_labels(RunContext& ctx, const Step& step)
{
    const bool decoded = step.kind == StepKind::Instruction ||
                         (step.kind == StepKind::Stop &&
                          step.stop == StopReason::UndefinedInstruction);
    if (!decoded) {
        return;
    }
    const Instruction& instruction = step.instruction;
    for (unsigned i = 0; i < instruction.reference_count; ++i) {
        apply_reference_label(ctx, instruction.references[i]);
    }
    if (ctx.options.label_offsets) {
        const int32_t inner = first_inner_label(ctx.labels, step.at.address, instruction.length);
        if (inner >= 0) {
            report_target(ctx, AutoLabelKind::Jump, static_cast<uint16_t>(inner));
        }
    }
}
