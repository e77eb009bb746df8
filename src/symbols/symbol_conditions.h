#pragma once
// The #IF/#ELSE/#ENDIF state of the symbol file reader.
#include <cstdint>

struct SymbolConditions {
    uint8_t skip = 0;         // 1 while lines are skipped
    uint16_t depth = 0;       // open "#IF" lines
    uint8_t stack[255] = {};  // skip flag saved by each open "#IF"
};
