#pragma once
// How body lines are laid out: tabs or blanks, a listing or an assembler
// source, how the specific registers are named, and whether label lines
// carry their cross-references.
#include "disasm/character_column.h"

class CrossReferences;

struct LineLayout {
    bool tabs = true;                // cleared by "/ntab"
    bool source = false;             // "/nc": no address, bytes or character column
    bool named_registers = false;    // "/lv0": $SX, $SY, $SZ for $31, $30, $0
    Charset charset = Charset::Raw;  // "--charset": the listing's character column
    // "--xref": every label line ends with the lines that refer to it.
    const CrossReferences* cross_references = nullptr;
};
