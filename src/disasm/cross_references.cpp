#include "disasm/cross_references.h"

#include <algorithm>

#include "disasm/number_text.h"

namespace {

// Kinds in the order the text lists them, with their phrases.
struct KindText {
    AutoLabelKind kind;
    const char* phrase;
};
constexpr KindText kKindTexts[] = {
    {AutoLabelKind::Call, "called from"},
    {AutoLabelKind::Jump, "jumped from"},
    {AutoLabelKind::Data, "referred from"},
};

uint8_t kind_rank(AutoLabelKind kind)
{
    for (uint8_t rank = 0; rank < 3; ++rank) {
        if (kKindTexts[rank].kind == kind) {
            return rank;
        }
    }
    return 0;
}

}  // namespace

void CrossReferences::clear()
{
    entries_.clear();
}

void CrossReferences::record(uint16_t from, const Reference& reference)
{
    entries_.push_back(Entry{reference.target, from, kind_rank(reference.kind),
                             static_cast<uint8_t>(reference.form)});
}

void CrossReferences::settle(const LabelStore& labels)
{
    size_t kept = 0;
    for (const Entry& entry : entries_) {
        Entry named = entry;
        if (label_at(labels, entry.target) == nullptr) {
            const DataArea* area = entry.form == static_cast<uint8_t>(ReferenceForm::Branch)
                                       ? nullptr
                                       : data_area_at(labels, entry.target);
            if (area == nullptr || label_at(labels, area->start) == nullptr) {
                continue;
            }
            named.target = area->start;
        }
        entries_[kept++] = named;
    }
    entries_.resize(kept);
    const auto order = [](const Entry& a, const Entry& b) {
        if (a.target != b.target) {
            return a.target < b.target;
        }
        return a.kind != b.kind ? a.kind < b.kind : a.from < b.from;
    };
    std::sort(entries_.begin(), entries_.end(), order);
    // A line that refers to one label twice in one kind is listed once.
    const auto same = [](const Entry& a, const Entry& b) {
        return a.target == b.target && a.kind == b.kind && a.from == b.from;
    };
    entries_.erase(std::unique(entries_.begin(), entries_.end(), same), entries_.end());
    entries_.shrink_to_fit();
}

std::string CrossReferences::text_at(uint16_t address) const
{
    const auto below = [](const Entry& entry, uint16_t target) { return entry.target < target; };
    auto at = std::lower_bound(entries_.begin(), entries_.end(), address, below);
    std::string text;
    while (at != entries_.end() && at->target == address) {
        const uint8_t kind = at->kind;
        if (!text.empty()) {
            text += "  ";
        }
        text += kKindTexts[kind].phrase;
        unsigned count = 0;
        for (; at != entries_.end() && at->target == address && at->kind == kind; ++at, ++count) {
            if (count < kListedReferences) {
                text += ' ';
                append_hex(text, at->from, 4);
            }
        }
        if (count > kListedReferences) {
            text += " +";
            append_decimal(text, count - kListedReferences);
        }
    }
    return text;
}

void record_step_references(CrossReferences& table, const Step& step)
{
    if (step.kind != StepKind::Instruction) {
        return;
    }
    const Instruction& instruction = step.instruction;
    for (unsigned i = 0; i < instruction.reference_count; ++i) {
        table.record(step.at.address, instruction.references[i]);
    }
}

std::string with_cross_references(std::string_view comment, const CrossReferences* table,
                                  uint16_t address)
{
    std::string text(comment);
    if (table == nullptr) {
        return text;
    }
    const std::string references = table->text_at(address);
    if (!references.empty()) {
        if (!text.empty()) {
            text += "  ";
        }
        text += references;
    }
    return text;
}
