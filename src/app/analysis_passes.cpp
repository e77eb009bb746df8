#include "app/analysis_passes.h"

#include <ostream>
#include <vector>

#include "app/pass_steps.h"
#include "app/step_labels.h"
#include "disasm/line_buffer.h"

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

// While generated labels are off, a step adds no label and changes nothing
// but the pending start, so a pass from an offset always takes the same
// path and has the same effect. The effect of the rest of the pass from
// each offset is kept once known, and a later pass stops where it meets
// one: this makes the many passes of a start that creeps down cheap.
// Filled by the first pass with labels off; runs without such passes never
// allocate it.
struct LabelsOffCache {
    // Per offset: the effect of the rest of the pass from it once `known`,
    // and until then, while a pass is on its way, that of its own step.
    std::vector<PendingEffect> effects;
    std::vector<bool> known;
    std::vector<uint16_t> path;  // the offsets of the pass under way, kept for its storage
};

struct DecodedOnce {
    PendingEffect effect;
    bool ends_pass = false;
    uint16_t next_offset = 0;
};

// Takes the step at offset and applies its references twice, from the
// pending starts 0 and 0xFFFF, to learn its effect.
DecodedOnce decode_once(RunContext& ctx, const StepOptions& options, uint16_t offset)
{
    const Cursor at{static_cast<uint16_t>(ctx.image.start_address + offset), offset};
    const Step step = next_step(ctx.image, ctx.labels, at, options);
    DecodedOnce once;

    ctx.labels.pending_start = 0;
    apply_step_labels(ctx, step);
    once.effect.from_zero = ctx.labels.pending_start;

    ctx.labels.pending_start = 0xFFFF;
    apply_step_labels(ctx, step);
    once.effect.from_full = ctx.labels.pending_start;

    once.ends_pass = step.ends_pass;
    once.next_offset = step.next.offset;
    return once;
}

void labels_off_pass(RunContext& ctx, const StepOptions& options, LabelsOffCache& cache,
                     uint16_t pending_before)
{
    if (cache.effects.empty()) {
        cache.effects.resize(kOffsetCount);
        cache.known.resize(kOffsetCount);
    }
    // Offsets only grow along a pass, so the walk meets no offset twice.
    std::vector<uint16_t>& path = cache.path;
    path.clear();
    uint16_t offset = ctx.state.cursor.offset;
    while (!cache.known[offset]) {
        const DecodedOnce once = decode_once(ctx, options, offset);
        cache.effects[offset] = once.effect;
        path.push_back(offset);
        if (once.ends_pass) {
            cache.known[offset] = true;
            break;
        }
        offset = once.next_offset;
    }
    // offset is now the first one whose rest was known: compose backwards.
    for (size_t i = path.size(); i-- > 0;) {
        const uint16_t at = path[i];
        if (cache.known[at]) {
            continue;
        }
        const uint16_t next = i + 1 < path.size() ? path[i + 1] : offset;
        cache.effects[at] = compose(cache.effects[at], cache.effects[next]);
        cache.known[at] = true;
    }
    const uint16_t first = path.empty() ? offset : path[0];
    ctx.labels.pending_start = apply_effect(cache.effects[first], pending_before);
}

// " PASS %d END \n": a start that creeps down can take tens of thousands of
// passes, so the line is put together without printf.
void print_pass_end(std::ostream& console, int pass_count)
{
    char text[32];
    char* end = put_literal(text, " PASS ");
    end = write_decimal(end, static_cast<unsigned>(pass_count));
    end = put_literal(end, " END \n");
    console.write(text, end - text);
}

// references: where "--xref" records the pass's references, or null.
void full_pass(RunContext& ctx, const StepOptions& options, CrossReferences* references)
{
    // Instructions that refer to nothing change nothing here but the
    // cursor, unless "/lo" looks inside them or their path is recorded.
    const bool skip_plain = !ctx.options.label_offsets && references == nullptr;
    for (;;) {
        if (skip_plain) {
            ctx.state.cursor =
                skip_plain_instructions(ctx.image, ctx.labels, ctx.state.cursor, options);
        }
        const Step step = next_step(ctx.image, ctx.labels, ctx.state.cursor, options);
        apply_step_labels(ctx, step);
        if (references != nullptr) {
            references->record_step(step);
        }
        follow_step(ctx.state, step);
        if (step.ends_pass) {
            return;
        }
    }
}

// Where the next pass starts: at the image's start, or from the execute
// address at the pending start; a start already taken with the same label
// setting leaves the pass's own start, which ends the passes of the setting.
Cursor next_pass_start(const RunContext& ctx, bool from_execute, Cursor pass_start,
                       const std::vector<bool>& started)
{
    const uint16_t start_address = ctx.image.start_address;
    const uint16_t pending = ctx.labels.pending_start;
    const Cursor next = from_execute
                            ? Cursor{pending, static_cast<uint16_t>(pending - start_address)}
                            : Cursor{start_address, 0};
    if (next.offset != pass_start.offset && started[next.offset]) {
        return pass_start;
    }
    return next;
}

}  // namespace

int run_analysis_passes(RunContext& ctx, bool from_execute)
{
    RunState& state = ctx.state;
    LabelStore& labels = ctx.labels;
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
        // "--xref": each pass with labels on records its references afresh;
        // those of the last one, which the final pass repeats, are kept.
        CrossReferences* references = nullptr;
        if (labels_on && ctx.options.cross_references) {
            ctx.cross_references.clear(ctx.options.split_mid_labels);
            references = &ctx.cross_references;
        }
        // The shortcut relies on offset and address moving in step, which the
        // word-wide area breaks.
        if (labels_on || ctx.options.word_area_end != 0) {
            full_pass(ctx, options, references);
        } else {
            labels_off_pass(ctx, options, cache, labels.pending_start);
        }
        ++pass_count;
        if (!ctx.options.quiet) {
            print_pass_end(ctx.console, pass_count);
        }

        state.cursor = next_pass_start(ctx, from_execute, pass_start, started[labels_on ? 1 : 0]);
        if (state.cursor.offset != pass_start.offset) {
            continue;
        }
        if (!labels_on) {
            labels.auto_labels_enabled = true;
            continue;
        }
        if (ctx.options.cross_references) {
            if (ctx.options.split_mid_labels) {
                ctx.cross_references.follow_cuts(ctx.image, labels, step_options(ctx, true));
            }
            ctx.cross_references.settle(labels);
        }
        return pass_count;
    }
}
