#pragma once
// "--exact" labels: names that assemble to the addresses they stand for.
#include <string>

#include "symbols/labels.h"

// Gives every label whose name an earlier label already has (a generated
// name can repeat a symbol's) a name of its own, and marks the run's START
// label used, so that the source defines it even when it begins no line.
// Returns the name of the run's START label ("START" when there is none).
std::string prepare_exact_labels(LabelStore& labels, uint16_t execute_address);

// A source's START line names the START label at the execute address, so
// a label of that name elsewhere (from a symbol file) is given the first
// free name of START_, START0, ... instead. Nothing without an execute
// address.
void rename_start_elsewhere(LabelStore& labels, uint16_t execute_address);

// Marks the START label at the execute address used, so that the source
// defines it even when another label begins its line.
void mark_start_used(LabelStore& labels, uint16_t execute_address);
