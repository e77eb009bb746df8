#pragma once
// The HD61700 instruction set: a pure function from up to four bytes to the
// mnemonic, the operand texts, the length and the one operand (if any) that
// names an address. Rendering that operand as a label belongs to the decode
// step, which knows the pass and the label list.
#include <cstdint>
#include <string>

#include "symbols/labels.h"

enum class AddressOperand {
    None,
    Branch,         // "JP", "CAL": absolute target
    Relative,       // "JR": displacement byte; the decode step computes the target
    DataReference,  // LDW, PRE: a 16-bit value used as data
};

struct DecodedInstruction {
    std::string mnemonic;
    std::string operands[4];  // texts before the address operand, each with its own comma
    int operand_count = 0;
    uint16_t length = 0;            // 1 to 4, before any ",JR" suffix
    bool accepts_jr_suffix = false;

    AddressOperand address_kind = AddressOperand::None;  // follows the operands above
    AutoLabelKind target_kind = AutoLabelKind::Jump;     // Jump, Call or Data
    uint16_t target = 0;               // Branch: T; DataReference: V
    uint8_t displacement = 0;          // Relative: the displacement byte
    uint16_t displacement_position = 0;  // Relative: its position (2 for "JR")
    std::string data_text;             // DataReference: IM ("&H%02X%02X", or decimal when b3 is 0)
};

DecodedInstruction decode_instruction(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3,
                                      bool named_specific_registers, bool in_word_area);
