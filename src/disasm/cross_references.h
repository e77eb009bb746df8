#pragma once
// "--xref": which lines refer to each label. The references of one pass are
// recorded as they are decoded; once the pass is over (and the label list
// with it), each goes to the label that the final pass names it by, and
// every label line can say where it is called, jumped to and referred to
// from.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "disasm/decode_step.h"
#include "disasm/instruction.h"
#include "symbols/labels.h"

// The most addresses a kind lists before it counts the rest as "+N".
constexpr unsigned kListedReferences = 8;

class CrossReferences {
public:
    // Forgets what was recorded: a new pass begins.
    void clear();
    // The line at `from` refers to the reference's target.
    void record(uint16_t from, const Reference& reference);
    // After the pass: each reference goes to the label at its target or,
    // for a data value or a ",JR" target, to the label of the data area
    // around it (as the final pass names it); one that no label names is
    // dropped. Looking up needs this.
    void settle(const LabelStore& labels);

    // "called from 7003 7019  jumped from 7040 +2" for the label at
    // address, kinds in that order, addresses ascending; empty when no
    // line refers to it.
    std::string text_at(uint16_t address) const;

private:
    struct Entry {
        uint16_t target = 0;
        uint16_t from = 0;
        uint8_t kind = 0;  // AutoLabelKind: Call, Jump, Data
        uint8_t form = 0;  // ReferenceForm
    };
    std::vector<Entry> entries_;
};

// Records the references of a decoded instruction, from its address. The
// undefined instruction that ends a "/d1" pass has no line that shows them.
void record_step_references(CrossReferences& table, const Step& step);

// comment, then the cross-references of the label at address after two
// blanks (or alone when comment is empty); comment alone without a table.
std::string with_cross_references(std::string_view comment, const CrossReferences* table,
                                  uint16_t address);
