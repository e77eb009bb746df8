#pragma once
// The text of a decoded instruction: mnemonic, operands and the addresses
// it refers to, named by the label list where it can, written straight into
// the output line.
#include <cstdint>
#include <string>
#include <string_view>

#include "disasm/instruction.h"
#include "disasm/line_buffer.h"
#include "disasm/line_layout.h"
#include "symbols/labels.h"

// How the final pass names addresses: the label list, which marks every
// label it names as used, and what the last lookups found. The names and
// comments are views of the label list's own texts (or of area_text),
// which the final pass does not change.
class LabelNames {
public:
    explicit LabelNames(LabelStore& store);

    // The label at address, marked used; null when none is there.
    const LabelEntry* label_at(uint16_t address);
    // The comment shown with label's name.
    std::string_view comment_of(const LabelEntry& label) const;

    LabelStore& labels;
    std::string_view text;     // the name found by the last name_reference
    std::string_view comment;  // the line's comment: that of the label an operand names last
    std::string area_text;     // a name inside a data area, which text then shows

private:
    // Whether any label has a comment when the names were set up (the final
    // pass adds none); without one every comment is empty.
    bool comments_ = false;
};

// Names the reference's target by the label at it or, for a data value or
// a ",JR" target, by the label of the data area around it plus an offset.
// True with the name in names.text and its label's comment in
// names.comment; false leaves both as they were.
bool name_reference(const Reference& reference, LabelNames& names);

// One operand's text, with its commas and parentheses.
void write_operand(LineBuffer& out, const Operand& operand, const LineLayout& layout);

// The mnemonic column, the operands with every reference named, the
// comment of the last label named, and the line end.
void format_instruction(const Instruction& instruction, LabelNames& names,
                        const LineLayout& layout, LineBuffer& out);
