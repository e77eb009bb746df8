#pragma once
// "--exact" labels: names that assemble to the addresses they stand for.
#include <string>

#include "symbols/labels.h"

// Gives every label whose name an earlier label already has (a generated
// name can repeat a symbol's) a name of its own, and marks the run's START
// label used, so that the source defines it even when it begins no line.
// Returns the name of the run's START label ("START" when there is none).
std::string prepare_exact_labels(LabelStore& labels, uint16_t execute_address);
