#pragma once
// Body text on its way out: the lines of the final pass and of the data
// renderers collect in one text, which is moved on whenever it has grown
// past a chunk, so that a long body is never held whole.
#include <cstddef>

#include "app/run_state.h"

constexpr size_t kBodyChunk = 1u << 15;

// Moves state.output on: to the listing file (state.output_file), or into
// a held chunk of its own size (state.held_output) for a source body, whose
// file can only be written after the pass. Nothing happens when neither is
// set.
void move_body_text(RunState& state);

// Checked after every line: moves the text on once it holds a chunk.
inline void spill_body_text(RunState& state)
{
    if (state.output != nullptr && state.output->size() >= kBodyChunk) {
        move_body_text(state);
    }
}
