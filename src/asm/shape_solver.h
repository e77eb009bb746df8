#pragma once
// Finding the bytes of one instruction shape that decode to the operands
// asked for: the lowest bytes whose decoding shows every wanted value.
#include <cstdint>
#include <vector>

#include "asm/instruction_slots.h"
#include "asm/operand_items.h"

// One shape of instruction: a first byte and the second bytes that decode
// to the same mnemonic, operand kinds, names and dress.
struct InstructionShape {
    uint8_t b0 = 0;
    std::vector<uint8_t> second_bytes;  // ascending
    uint64_t member_bits[4] = {};
    Instruction sample;                 // decoded from the first member
    uint8_t depends[kMaxSlots] = {};    // per slot: bit p set when byte p changes its value
};

struct Encoding {
    bool found = false;
    InstructionBytes bytes = {};
    uint8_t size = 0;    // bytes taken: in the word-wide area 2 or 4
    uint8_t length = 0;  // the instruction's own length
};

// Where an instruction stands and how its source names registers.
struct Placement {
    uint16_t address = 0;
    bool word_area = false;
    // The source names the specific registers $SX, $SY and $SZ: there $31,
    // $30 and $0 are general registers. Otherwise they are both, and the
    // shorter encoding wins.
    bool named_registers = false;
};

// The lowest bytes of the shape for items, or not found.
Encoding solve_shape(const InstructionShape& shape, const std::vector<OperandItem>& items,
                     const Placement& placement);
