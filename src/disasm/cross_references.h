#pragma once
// "--xref": which lines refer to each label. The references of one pass are
// recorded as they are decoded; once the pass is over (and the label list
// with it), each goes to the label that the final pass names it by, and
// every label line can say where it is called, jumped to and referred to
// from.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "disasm/decode_step.h"
#include "disasm/instruction.h"
#include "symbols/address_set.h"
#include "symbols/labels.h"

// The most addresses a kind lists before it counts the rest as "+N".
constexpr unsigned kListedReferences = 8;
// The longest text of one label: three kinds of eight addresses and a count.
constexpr size_t kMaxReferenceText = 200;

class CrossReferences {
public:
    // Forgets what was recorded: a new pass begins. keep_path: "/m", whose
    // final pass leaves the pass's path where it cuts an instruction.
    void clear(bool keep_path = false);
    // The line at `from` refers to the reference's target.
    void record(uint16_t from, const Reference& reference);
    // A step of the pass: the references of a decoded instruction, from its
    // address (the undefined instruction that ends a "/d1" pass has no line
    // that shows them), and the step itself when the path is kept.
    void record_step(const Step& step);
    // "/m", once the pass is over: where the final pass will cut an
    // instruction before a call target inside it, that instruction's line
    // shows no reference, and the lines decoded from the target on, until
    // they meet the pass's path again, take the place of the pass's own.
    void follow_cuts(const WorkImage& image, LabelStore& labels, const StepOptions& final_options);
    // After the pass: each reference goes to the label at its target or,
    // for a data value or a ",JR" target, to the label of the data area
    // around it (as the final pass names it); one that no label names is
    // dropped. Looking up needs this.
    void settle(const LabelStore& labels);

    // Whether any line refers to the label at address.
    bool any_at(uint16_t address) const;
    // "called from 7003 7019  jumped from 7040 +2" for the label at
    // address, kinds in that order, addresses ascending, each line once;
    // nothing when no line refers to it. Needs kMaxReferenceText of room
    // at out; returns the end.
    char* write_text(uint16_t address, char* out) const;
    std::string text_at(uint16_t address) const;

private:
    struct Recorded {
        uint16_t target = 0;
        uint16_t from = 0;
        uint8_t kind = 0;  // rank in the text: call, jump, data
        uint8_t form = 0;  // ReferenceForm
    };
    struct Referrer {
        uint16_t from = 0;
        uint8_t kind = 0;
    };
    // A step of the pass, and where its references stand in recorded_.
    struct PathStep {
        Cursor at;
        uint32_t first_reference = 0;
        uint8_t reference_count = 0;
        uint8_t length = 0;  // of an instruction; 0 for any other step
    };
    void drop_references(const PathStep& step);
    // Each reference to the label that names it; the others are dropped.
    void name_targets(const LabelStore& labels);
    std::pair<uint32_t, uint32_t> group_of(uint16_t address) const;
    void record_instruction(const Step& step);

    // While the pass runs; in blocks, so that a long record does not hold
    // up to twice its size as a growing array would.
    std::deque<Recorded> recorded_;
    bool keep_path_ = false;
    std::vector<PathStep> path_;
    // Once settled: the referrers of each target in text order, those of
    // the target of rank g among targets_ at first_[g] up to first_[g + 1].
    std::vector<Referrer> referrers_;
    AddressSet targets_;
    std::vector<uint32_t> first_;
};

// comment, then the cross-references of the label at address after two
// blanks (or alone when comment is empty); comment alone without a table.
std::string with_cross_references(std::string_view comment, const CrossReferences* table,
                                  uint16_t address);
