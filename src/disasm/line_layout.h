#pragma once
// How body lines are laid out: tabs or blanks, a listing or an assembler
// source, and how the specific registers are named.
#include "disasm/character_column.h"

struct LineLayout {
    bool tabs = true;                // cleared by "/ntab"
    bool source = false;             // "/nc": no address, bytes or character column
    bool named_registers = false;    // "/lv0": $SX, $SY, $SZ for $31, $30, $0
    Charset charset = Charset::Raw;  // "--charset": the listing's character column
};
