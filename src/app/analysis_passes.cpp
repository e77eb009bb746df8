#include "app/analysis_passes.h"

#include <vector>

#include "app/console.h"
#include "app/pass_steps.h"
#include "app/step_labels.h"

namespace {

constexpr size_t kOffsetCount = 65536;

// The effect of decoding on the pending start. Every reported target either
// lowers it to the target (a minimum) or sets it to a data area's last
// address (a constant), and such steps compose into one of the two forms
// again. The effect is kept as the results for the inputs 0 and 0xFFFF,
// which tell the form apart: a constant c != 0 gives c for 0, a minimum
// with m gives 0 for 0 and m for 0xFFFF.
struct PendingEffect {
    uint16_t from_zero = 0;
    uint16_t from_full = 0xFFFF;
};

uint16_t apply_effect(const PendingEffect& effect, uint16_t pending)
{
    if (effect.from_zero != 0) {
        return effect.from_zero;
    }
    return pending < effect.from_full ? pending : effect.from_full;
}

// first, then second.
PendingEffect compose(const PendingEffect& first, const PendingEffect& second)
{
    return PendingEffect{apply_effect(second, apply_effect(first, 0)),
                         apply_effect(second, apply_effect(first, 0xFFFF))};
}

// What decoding from one offset does while generated labels are off. Then a
// step adds no label and changes nothing but the pending start, so a pass
// from an offset always takes the same path and has the same effect: each
// offset is decoded once and the effect of the rest of the pass from it is
// kept. This makes the many passes of a start that creeps down cheap.
struct OffsetStep {
    bool decoded = false;
    bool ends_pass = false;
    uint16_t next_offset = 0;
    PendingEffect step;
    bool rest_known = false;
    PendingEffect rest;  // this step and every later one of the pass
};

// Filled by the first pass with labels off; runs without such passes never
// allocate it.
struct LabelsOffCache {
    std::vector<OffsetStep> steps;
};

// Takes the step at offset and applies its references twice, from the
// pending starts 0 and 0xFFFF, to learn its effect.
void decode_once(RunContext& ctx, const StepOptions& options, OffsetStep& step, uint16_t offset)
{
    const Cursor at{static_cast<uint16_t>(ctx.image.start_address + offset), offset};
    const Step decoded = next_step(ctx.image, ctx.labels, at, options);

    ctx.labels.pending_start = 0;
    apply_step_labels(ctx, decoded);
    step.step.from_zero = ctx.labels.pending_start;

    ctx.labels.pending_start = 0xFFFF;
    apply_step_labels(ctx, decoded);
    step.step.from_full = ctx.labels.pending_start;

    step.ends_pass = decoded.ends_pass;
    step.next_offset = decoded.next.offset;
    step.decoded = true;
}

void labels_off_pass(RunContext& ctx, const StepOptions& options, LabelsOffCache& cache,
                     uint16_t pending_before)
{
    if (cache.steps.empty()) {
        cache.steps.resize(kOffsetCount);
    }
    std::vector<uint16_t> path;
    uint16_t offset = ctx.state.cursor.offset;
    for (;;) {
        OffsetStep& step = cache.steps[offset];
        if (step.rest_known) {
            break;
        }
        if (!step.decoded) {
            decode_once(ctx, options, step, offset);
        }
        path.push_back(offset);
        if (step.ends_pass) {
            step.rest = step.step;
            step.rest_known = true;
            break;
        }
        offset = step.next_offset;
    }
    for (size_t i = path.size(); i-- > 0;) {
        OffsetStep& step = cache.steps[path[i]];
        if (!step.rest_known) {
            step.rest = compose(step.step, cache.steps[step.next_offset].rest);
            step.rest_known = true;
        }
    }
    ctx.labels.pending_start = apply_effect(cache.steps[path.empty() ? offset : path[0]].rest,
                                            pending_before);
}

void full_pass(RunContext& ctx, const StepOptions& options)
{
    for (;;) {
        const Step step = next_step(ctx.image, ctx.labels, ctx.state.cursor, options);
        apply_step_labels(ctx, step);
        follow_step(ctx.state, step);
        if (step.ends_pass) {
            return;
        }
    }
}

}  // namespace

int run_analysis_passes(RunContext& ctx, bool from_execute)
{
    RunState& state = ctx.state;
    LabelStore& labels = ctx.labels;
    const uint16_t start_address = ctx.image.start_address;
    // Starts already taken, per label setting: a pass never starts twice at
    // one offset with the same setting, so the loop always ends.
    std::vector<bool> started[2] = {std::vector<bool>(kOffsetCount),
                                    std::vector<bool>(kOffsetCount)};
    LabelsOffCache cache;
    int pass_count = 0;
    const StepOptions options = step_options(ctx, false);
    for (;;) {
        const Cursor pass_start = state.cursor;
        const bool labels_on = labels.auto_labels_enabled;
        started[labels_on ? 1 : 0][pass_start.offset] = true;

        state.code_end_open = ctx.options.data_tail != 0;
        state.code_end_offset = pass_start.offset;
        // The shortcut relies on offset and address moving in step, which the
        // word-wide area breaks.
        if (labels_on || ctx.options.word_area_end != 0) {
            full_pass(ctx, options);
        } else {
            labels_off_pass(ctx, options, cache, labels.pending_start);
        }
        ++pass_count;
        print_console(ctx.console, " PASS %d END \n", pass_count);

        if (from_execute) {
            state.cursor = Cursor{labels.pending_start,
                                  static_cast<uint16_t>(labels.pending_start - start_address)};
        } else {
            state.cursor = Cursor{start_address, 0};
        }
        if (state.cursor.offset != pass_start.offset &&
            started[labels_on ? 1 : 0][state.cursor.offset]) {
            state.cursor = pass_start;
        }
        if (state.cursor.offset != pass_start.offset) {
            continue;
        }
        if (!labels_on) {
            labels.auto_labels_enabled = true;
            continue;
        }
        return pass_count;
    }
}
