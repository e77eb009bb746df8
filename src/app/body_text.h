#pragma once
// Body text on its way out: the lines of the final pass and of the data
// renderers collect in one text, which is moved on whenever it has grown
// past a chunk, so that a long body is never held whole.
#include <cstddef>
#include <string>

#include "app/output_file.h"
#include "app/run_state.h"

constexpr size_t kBodyChunk = 1u << 15;

// Moves state.output on to state.output_file: the listing file, or the
// spill file that holds a source body until the file's header is known.
// Nothing happens when either is unset. A failed write is kept in the
// file, whose commit then fails.
void move_body_text(RunState& state);

// Checked after every line: moves the text on once it holds a chunk.
inline void spill_body_text(RunState& state)
{
    if (state.output != nullptr && state.output->size() >= kBodyChunk) {
        move_body_text(state);
    }
}

// Where the text written after the final pass goes: the output file, and
// with "--verify" a copy of the whole source as well.
struct TextOutlet {
    PendingOutput& file;
    std::string* copy = nullptr;
};

// Hands text on to outlet and empties it. A failed write is kept in the
// file, whose commit then fails.
void pass_on_text(TextOutlet& outlet, std::string& text);
