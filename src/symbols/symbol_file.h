#pragma once
// The optional symbol file "symbol.h": names, data areas and conditionals.
#include <cstdint>
#include <string>

#include "app/run_context.h"
#include "disasm/list_line.h"
#include "formats/input_source.h"

// Reads "symbol.h" from the current folder. 2 when the whole file was read,
// 0 when there is none (nothing is printed then), otherwise the code that
// stopped the reading.
uint16_t read_symbol_file(RunContext& ctx);

// Reads symbol lines from source into ctx.labels, using ctx.line for each
// line and ctx.conditions for #IF/#ELSE/#ENDIF. Prints the error report for
// the line that stopped it. 2 at the end of the input, else the stop code.
uint16_t read_symbol_source(RunContext& ctx, InputSource& source);

// Splits one line into label, the fields F1 to F4 (operand[0..3]) and the
// comment of record, which should be cleared beforehand. 0, or 6 (a field of
// 32 characters), 7 (a label over 8), 12 or 16 (a misplaced ":").
uint16_t split_symbol_line(const std::string& line, ListLine& record);

// 0 "#IF", 1 "#ELSE", 2 "#ENDIF" for an upper-case word; 22 for any other.
uint16_t find_directive(const std::string& upper_word);
