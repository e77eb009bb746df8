#pragma once
// A decoded instruction seen as slots, as the encoder compares them: its
// operands and then its references, each either part of the shape (a
// specific register, a name) or a value (a register number, an immediate,
// an address).
#include <array>
#include <cstdint>

#include "disasm/instruction.h"

using InstructionBytes = std::array<uint8_t, 4>;

constexpr unsigned kMaxSlots = 5;

Instruction decode_bytes(const InstructionBytes& bytes, uint16_t address, bool word_area);

inline unsigned slot_count(const Instruction& d)
{
    return d.operand_count + d.reference_count;
}

bool slot_is_value(const Instruction& d, unsigned slot);
uint16_t slot_value(const Instruction& d, unsigned slot);

// Same mnemonic, length, operand kinds, dress and names; values may differ.
bool same_shape(const Instruction& a, const Instruction& b);

// The bytes an instruction of length takes: in the word-wide area 2 or 4.
inline uint8_t taken_size(uint8_t length, bool word_area)
{
    if (!word_area) {
        return length;
    }
    return length <= 2 ? 2 : 4;
}
