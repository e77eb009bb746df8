/*
 * Moves collected text on to an output file; a copy is taken first, as the write empties the text.
 */
#include "app/body_text.h"

void move_body_text(RunState& state)
{
    if (state.output != nullptr && state.output_file != nullptr) {
        write_output_part(*state.output_file, *state.output);
    }
}

void pass_on_text(TextOutlet& outlet, std::string& text)
{
    if (outlet.copy != nullptr) {
        outlet.copy->append(text);
    }
    write_output_part(outlet.file, text);
}
