/*
 * Turns the run's options and state into decode settings, and carries each decoded step back into
 * that state for the next one.
 */
#include "app/pass_steps.h"

StepOptions step_options(const RunContext& ctx, bool final_pass)
{
    StepOptions options;
    options.word_area_end = ctx.options.word_area_end;
    options.word_area_last = ctx.state.word_area_last;
    options.data_tail = ctx.options.data_tail;
    options.split_at_call_labels = final_pass && ctx.options.split_mid_labels;
    options.operands = final_pass;
    return options;
}

void follow_step(RunState& state, const Step& step)
{
    if (step.kind == StepKind::Stop) {
        if (step.stop == StopReason::ZeroPair || step.stop == StopReason::UndefinedInstruction) {
            state.code_end_open = false;
        }
    } else if (state.code_end_open && !step.word_area) {
        // A Stop skips this branch, so the end stays after the last piece counted.
        state.code_end_offset = step.next.offset;
    }
    state.cursor = step.next;
}
