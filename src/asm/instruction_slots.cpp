/*
 * Gives the encoder one numbering over a decoded instruction, operands first and references after
 * them, and tells which slots may vary within a shape. Shapes are grouped with same_shape, and the
 * values inside a shape are then compared slot by slot.
 */
#include "asm/instruction_slots.h"

#include "disasm/opcode_map.h"

Instruction decode_bytes(const InstructionBytes& bytes, uint16_t address, bool word_area)
{
    return decode(bytes.data(), DecodeMode{address, word_area});
}

// Register numbers, immediates and addresses are values; specific
// registers and names are part of the shape.
bool slot_is_value(const Instruction& d, unsigned slot)
{
    // Slots past the operands are references, whose addresses can vary.
    if (slot >= d.operand_count) {
        return true;
    }
    const OperandKind kind = d.operands[slot].kind;
    return kind != OperandKind::SpecificRegister && kind != OperandKind::Name;
}

uint16_t slot_value(const Instruction& d, unsigned slot)
{
    // With two operands, slot 2 is the first reference. The slot must be below slot_count.
    return slot < d.operand_count ? d.operands[slot].value
                                  : d.references[slot - d.operand_count].target;
}

bool same_shape(const Instruction& a, const Instruction& b)
{
    // The counts must match before the loops below index both instructions with the limits of a.
    if (a.family != b.family || a.mnemonic.stem != b.mnemonic.stem ||
        a.mnemonic.width != b.mnemonic.width || a.length != b.length ||
        a.operand_count != b.operand_count || a.reference_count != b.reference_count) {
        return false;
    }
    for (unsigned i = 0; i < a.operand_count; ++i) {
        const Operand& x = a.operands[i];
        const Operand& y = b.operands[i];
        if (x.kind != y.kind || x.shape != y.shape || x.digits != y.digits ||
            (!slot_is_value(a, i) && x.value != y.value)) {
            return false;
        }
    }
    // Targets are left out on purpose of the comparison, as they are values.
    for (unsigned i = 0; i < a.reference_count; ++i) {
        if (a.references[i].form != b.references[i].form ||
            a.references[i].kind != b.references[i].kind) {
            return false;
        }
    }
    return true;
}
