#pragma once
// The encoder: the opcode map run backwards. It holds no table of its own:
// on construction it decodes every first and second byte and groups the
// second bytes that give the same instruction shape, and it finds the rest
// of an encoding by asking the decoder again. Where a text has several
// encodings it gives the canonical one: the fewest bytes, then the lowest
// bytes (so every bit that shows in no operand is zero).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "asm/operand_items.h"
#include "asm/shape_solver.h"

class InstructionEncoder {
public:
    InstructionEncoder();

    // Whether any instruction has this mnemonic (upper case, as written).
    bool knows_mnemonic(std::string_view mnemonic) const;

    // The canonical bytes of the instruction; found is false
    // when no bytes decode to it. Items whose values are not known match
    // any value (the first pass needs only the size).
    Encoding encode(std::string_view mnemonic, const std::vector<OperandItem>& items,
                    const Placement& placement) const;

private:
    std::vector<InstructionShape> shapes_[2];  // [word_area]
    std::unordered_map<std::string, std::vector<uint32_t>> by_mnemonic_[2];
};

// The mnemonic text of an instruction: stem and width letter, no padding.
std::string mnemonic_text(const Instruction& instruction);
