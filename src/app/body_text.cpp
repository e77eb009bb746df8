#include "app/body_text.h"

void move_body_text(RunState& state)
{
    std::string* text = state.output;
    if (text == nullptr) {
        return;
    }
    if (state.output_file != nullptr) {
        write_output_part(*state.output_file, *text);
    } else if (state.held_output != nullptr) {
        state.held_output->emplace_back(*text);
        text->clear();
    }
}
