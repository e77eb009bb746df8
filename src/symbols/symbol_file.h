#pragma once
// The symbol file's content: names (EQU), data areas (SA, SAB, SAS, SAW)
// and conditional parts (#IF, #ELSE, #ENDIF), read from a byte source into
// the label store. Nothing here opens a file or prints.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/input_source.h"
#include "symbols/labels.h"
#include "symbols/symbol_line.h"

// The directives, as find_directive names them.
constexpr uint16_t kDirectiveIf = 0;
constexpr uint16_t kDirectiveElse = 1;
constexpr uint16_t kDirectiveEndif = 2;
constexpr uint16_t kNoDirective = 22;

// The directive an upper-case word names, or kNoDirective.
uint16_t find_directive(std::string_view upper_word);

struct SymbolReadResult {
    // 2 when the end of the input was reached, else the code that stopped
    // the reading at line_text.
    uint16_t code = 0;
    uint64_t line_number = 0;  // physical line (from 1) of line_text; 0 before the first
    std::string line_text;     // the line being read when the reading ended
    uint16_t open_conditionals = 0;  // "#IF" lines left open, which is no error
    // What of the input was left unread, one warning line each, naming
    // source_name and the line: first each line passed over, then at most
    // one for where the reading ended.
    std::vector<std::string> warnings;
    size_t lines_passed_over = 0;  // the warnings of lines passed over
    // The physical line of each label and each data area the reading
    // added, in the order they were added.
    std::vector<uint64_t> label_lines;
    std::vector<uint64_t> area_lines;
};

// Reads symbol lines from source into labels, in order, up to the end of
// the input or the first error; what was added before an error stays.
[[nodiscard]] SymbolReadResult read_symbols(InputSource& source, LabelStore& labels,
                                            std::string_view source_name);
