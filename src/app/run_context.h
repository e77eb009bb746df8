#pragma once
// Everything one run works on, created by the entry and passed by reference.
#include <ostream>
#include <string>

#include "app/run_options.h"
#include "app/run_state.h"
#include "disasm/list_line.h"
#include "formats/work_image.h"
#include "symbols/labels.h"
#include "symbols/symbol_conditions.h"

struct RunContext {
    explicit RunContext(std::ostream& console_stream) : console(console_stream) {}

    std::ostream& console;  // progress and error messages
    RunOptions options;     // read-only once the command line is read
    WorkImage image;
    RunState state;
    LabelStore labels;
    SymbolConditions conditions;
    ListLine line;
    std::string output_name;  // the listing, source or conversion file
};
