#pragma once
// The decoders of the instruction families, one small function each, and
// the facts the opcode map needs about every family.
#include <cstdint>

#include "disasm/instruction.h"

// The bits of the instruction bytes that the families build on.
struct Fields {
    uint8_t b0 = 0, b1 = 0, b2 = 0, b3 = 0;
    unsigned k = 0;           // bits 5 and 6 of b1
    bool j = false;           // bit 7 of b1
    unsigned m = 0;           // bits 5 to 7 of b2
    char width = 0;           // 0, 'W' or 'M' by b0
    bool word_area = false;   // the absolute jump target takes b3 for its high byte
    uint16_t address = 0;     // of b0, for relative targets
};

// Fills mnemonic, operands, base length (before any ",JR" suffix) and the
// references of the family's instruction.
void decode_family(Family family, const Fields& fields, Instruction& out);

// Whether bit 7 of b1 adds the ",JR" suffix to the family's instructions.
bool takes_jr_suffix(Family family);

// The target of a relative displacement d at byte position `position`:
// counted from the displacement byte itself, in sign and magnitude (0x80 is
// 0); inside the word-wide area the position is halved, as two bytes make
// one address there.
constexpr uint16_t relative_target(uint16_t address, bool word_area, uint8_t d, unsigned position)
{
    const int p = static_cast<int>(word_area ? (position >> 1) : position);
    const int displacement = d < 0x80 ? d : -(d & 0x7F);
    return static_cast<uint16_t>(address + p - 1 + displacement);
}

// What the passes need of an instruction before its operands, by first
// byte: its length before any ",JR" suffix (by whether k is 3; no other
// bit changes it), whether the family itself refers to an address, and
// whether bit 7 of the second byte adds the suffix.
struct FlowInfo {
    uint8_t length[2] = {};  // k below 3, k == 3
    bool refers = false;
    bool suffix = false;
};

const FlowInfo& flow_info(uint8_t b0);
