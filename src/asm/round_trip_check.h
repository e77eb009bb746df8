#pragma once
// Whether an instruction's source text assembles back to its own bytes:
// the test behind "--exact", which writes every other instruction as the
// DB line of its bytes.
#include <cstdint>

#include "asm/instruction_encoder.h"
#include "disasm/instruction_text.h"

class RoundTripCheck {
public:
    explicit RoundTripCheck(const InstructionEncoder& encoder);

    // True when the text of the instruction that bytes hold at mode
    // assembles to its first length bytes. Addresses are checked as
    // numbers: a label in their place stands for the same value.
    bool assembles_back(const uint8_t* bytes, uint8_t length, DecodeMode mode,
                        bool named_registers);

private:
    const InstructionEncoder& encoder_;
    LabelStore no_labels_;
    LabelNames names_;
    std::string text_;
    std::vector<std::string> fields_;
    std::vector<OperandItem> items_;
};
