#pragma once
// The HD61700 instruction set: a pure function from up to four bytes to the
// mnemonic, the operand texts, the length and the one operand (if any) that
// names an address. Rendering that operand as a label, and the ",JR" suffix,
// belong to the decode step, which knows the pass, the current address and
// the label list.
#include <cstdint>
#include <string>

#include "symbols/labels.h"

// The operand that names an address. When present it always comes after
// every text in DecodedInstruction::operands.
enum class AddressOperand {
    None,
    Branch,         // "JP", "CAL": absolute target in `target`, shown as "&H%04X" or a label name
    Relative,       // "JR": `displacement` at `displacement_position`; the decode step computes the target
    DataReference,  // LDW, PRE: the 16-bit value in `target`, shown as ",%s" (label, area name or data_text)
};

struct DecodedInstruction {
    std::string mnemonic;     // with its width letter; may end in a blank ("SUP ") or hold "?"
    std::string operands[4];  // operands[0 .. operand_count-1], each with its own separating comma
    int operand_count = 0;    // at most 3
    uint16_t length = 0;      // 1 to 4 bytes, before any ",JR" suffix
    // The family lengthens by one displacement byte and gains a ",JR"
    // operand when bit 7 of b1 is set; the decode step tests that bit.
    bool accepts_jr_suffix = false;

    AddressOperand address_kind = AddressOperand::None;
    AutoLabelKind target_kind = AutoLabelKind::Jump;  // Jump ("JP", "JR"), Call ("CAL"), Data (LDW, PRE)
    uint16_t target = 0;                 // Branch: the target T; DataReference: the value V
    uint8_t displacement = 0;            // Relative: the displacement byte (b1)
    uint16_t displacement_position = 0;  // Relative: its position in the instruction (2)
    std::string data_text;               // DataReference: "&H%02X%02X" of b3, b2, or b2 in decimal when b3 is 0
};

// b0..b3: the bytes at the current address. named_specific_registers ("/lv0")
// writes $SX, $SY, $SZ for $31, $30, $0; in_word_area takes the absolute
// jump target from b1 and b3 instead of b1 and b2.
DecodedInstruction decode_instruction(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3,
                                      bool named_specific_registers, bool in_word_area);
