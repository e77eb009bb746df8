#pragma once
// Expressions of the symbol file: 16-bit unsigned arithmetic over numbers
// and label names, and the form of a label name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "symbols/labels.h"

// Evaluates text, looking names up in labels. Returns 0 with value and
// label_status set (13 every name was known, 14 a name was not in the list
// and counted as 0), or 12 (empty; bad "." selector), 15 ("(" without ")"),
// 17 (a primary that is neither number nor name), 28 (division or
// remainder by 0; "(" right after an operand; brackets nested too deeply).
// Text after a complete expression is not examined.
uint16_t evaluate_expression(const LabelStore& labels, std::string_view text,
                             uint16_t& label_status, uint16_t& value);
// As above, and adds each name met that is not in labels to
// undefined_names, in the order met (also when an error ends the text early).
uint16_t evaluate_expression(const LabelStore& labels, std::string_view text,
                             uint16_t& label_status, uint16_t& value,
                             std::vector<std::string>* undefined_names);

// 0 for 1 to 8 characters of A-Z a-z 0-9 @ _ not starting with a digit;
// 6 empty or longer than 8; 17 a leading digit or a foreign character.
uint16_t check_label_name(std::string_view text);
