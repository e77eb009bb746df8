#pragma once
// What an analysis pass makes of a decode step: every address the step
// refers to goes to the label list, which makes up a label for it (while
// generated labels are on) and moves the pending start.
#include "app/run_context.h"
#include "disasm/decode_step.h"

// For an instruction, and for the undefined instruction a "/d1" stop
// decoded: its references in order (the operand's target, then the ",JR"
// target), a data reference's label marked used, and then with "/lo" the
// first labelled address inside the instruction as a jump target.
void apply_step_labels(RunContext& ctx, const Step& step);

// One reference of an instruction: its target to the label list, and a
// data reference's label marked used.
void apply_reference_label(RunContext& ctx, const Reference& reference);
