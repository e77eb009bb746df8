#include "disasm/cross_references.h"

#include <algorithm>
#include <cstring>

#include "disasm/line_buffer.h"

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

char* put_text(char* out, const char* text)
{
    const size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return out + length;
}

}  // namespace

// Kind of a reference that a later look at the pass has taken back.
constexpr uint8_t kDropped = 0xFF;

void CrossReferences::clear(bool keep_path)
{
    recorded_.clear();
    referrers_.clear();
    first_.clear();
    path_.clear();
    keep_path_ = keep_path;
}

void CrossReferences::record(uint16_t from, const Reference& reference)
{
    recorded_.push_back(Recorded{reference.target, from, kind_rank(reference.kind),
                                 static_cast<uint8_t>(reference.form)});
}

void CrossReferences::record_instruction(const Step& step)
{
    const Instruction& instruction = step.instruction;
    for (unsigned i = 0; i < instruction.reference_count; ++i) {
        record(step.at.address, instruction.references[i]);
    }
}

void CrossReferences::record_step(const Step& step)
{
    const bool instruction = step.kind == StepKind::Instruction;
    if (keep_path_ && step.kind != StepKind::Stop) {
        path_.push_back(PathStep{step.at, static_cast<uint32_t>(recorded_.size()),
                                 static_cast<uint8_t>(instruction ? step.instruction.reference_count : 0),
                                 static_cast<uint8_t>(instruction ? step.instruction.length : 0)});
    }
    if (instruction) {
        record_instruction(step);
    }
}

void CrossReferences::drop_references(const PathStep& step)
{
    for (uint32_t i = 0; i < step.reference_count; ++i) {
        recorded_[step.first_reference + i].kind = kDropped;
    }
}

void CrossReferences::follow_cuts(const WorkImage& image, LabelStore& labels,
                                  const StepOptions& final_options)
{
    size_t i = 0;
    while (i < path_.size()) {
        const PathStep& cut = path_[i++];
        const uint16_t inner = cut.length > 1 ? inner_call_label_offset(labels, cut.length,
                                                                        cut.at.address)
                                              : 0;
        if (inner == 0 || inner >= cut.length) {
            continue;
        }
        drop_references(cut);
        Step step = next_step(image, labels, cut.at, final_options);
        // The final pass goes on from the target until it meets the path.
        while (!step.ends_pass) {
            const Cursor cursor = step.next;
            while (i < path_.size() && path_[i].at.address < cursor.address) {
                drop_references(path_[i++]);
            }
            if (i < path_.size() && path_[i].at.address == cursor.address) {
                break;
            }
            step = next_step(image, labels, cursor, final_options);
            if (step.kind == StepKind::Instruction && step.kept == 0) {
                record_instruction(step);
            }
        }
        if (step.ends_pass) {
            while (i < path_.size()) {
                drop_references(path_[i++]);
            }
        }
    }
    std::vector<PathStep>().swap(path_);
}

void CrossReferences::name_targets(const LabelStore& labels)
{
    size_t kept = 0;
    for (const Recorded& entry : recorded_) {
        if (entry.kind == kDropped) {
            continue;
        }
        Recorded named = entry;
        if (label_at(labels, entry.target) == nullptr) {
            const DataArea* area = entry.form == static_cast<uint8_t>(ReferenceForm::Branch)
                                       ? nullptr
                                       : data_area_at(labels, entry.target);
            if (area == nullptr || label_at(labels, area->start) == nullptr) {
                continue;
            }
            named.target = area->start;
        }
        recorded_[kept++] = named;
    }
    recorded_.resize(kept);
}

void CrossReferences::settle(const LabelStore& labels)
{
    name_targets(labels);
    targets_ = AddressSet();
    for (const Recorded& entry : recorded_) {
        targets_.insert(entry.target);
    }
    targets_.seal();
    // Grouped by target with a counting sort, kind after kind, each kind in
    // the order recorded: a pass goes up the addresses, so a group comes
    // out in text order unless something was recorded out of turn. A group
    // is numbered by its target's rank among the targets, which the entry
    // keeps in place of the target from here on.
    first_.assign(targets_.size() + 1, 0);
    for (Recorded& entry : recorded_) {
        entry.target = static_cast<uint16_t>(targets_.rank(entry.target));
        ++first_[entry.target + 1u];
    }
    for (size_t g = 1; g < first_.size(); ++g) {
        first_[g] += first_[g - 1];
    }
    // Each group is filled through its own start, which ends at the next
    // group's start; the starts are then moved back by one place.
    referrers_.resize(recorded_.size());
    for (uint8_t kind = 0; kind < 3; ++kind) {
        for (const Recorded& entry : recorded_) {
            if (entry.kind == kind) {
                referrers_[first_[entry.target]++] = Referrer{entry.from, kind};
            }
        }
    }
    std::deque<Recorded>().swap(recorded_);
    for (size_t g = first_.size() - 1; g > 0; --g) {
        first_[g] = first_[g - 1];
    }
    first_[0] = 0;
    for (size_t g = 0; g + 1 < first_.size(); ++g) {
        const auto begin = referrers_.begin() + first_[g];
        const auto end = referrers_.begin() + first_[g + 1];
        const auto out_of_turn = std::adjacent_find(begin, end, [](const Referrer& a, const Referrer& b) {
            return a.kind == b.kind && a.from > b.from;
        });
        if (out_of_turn != end) {
            std::sort(begin, end, [](const Referrer& a, const Referrer& b) {
                return a.kind != b.kind ? a.kind < b.kind : a.from < b.from;
            });
        }
    }
}

// The bounds of the referrers of the label at address, as first and one
// past the last index; empty before settle() or when nothing refers to it.
std::pair<uint32_t, uint32_t> CrossReferences::group_of(uint16_t address) const
{
    if (first_.empty() || !targets_.contains(address)) {
        return {0, 0};
    }
    const size_t g = targets_.rank(address);
    return {first_[g], first_[g + 1]};
}

bool CrossReferences::any_at(uint16_t address) const
{
    const auto [begin, end] = group_of(address);
    return begin != end;
}

char* CrossReferences::write_text(uint16_t address, char* out) const
{
    const auto [begin, end] = group_of(address);
    for (uint32_t i = begin; i < end;) {
        const uint8_t kind = referrers_[i].kind;
        if (i != begin) {
            out = put_literal(out, "  ");
        }
        out = put_text(out, kKindTexts[kind].phrase);
        unsigned count = 0;
        for (int32_t last = -1; i < end && referrers_[i].kind == kind; ++i) {
            const uint16_t from = referrers_[i].from;
            if (from == last) {
                continue;  // one line, two references
            }
            last = from;
            if (count++ < kListedReferences) {
                *out++ = ' ';
                out = write_hex4(out, from);
            }
        }
        if (count > kListedReferences) {
            out = write_decimal(put_literal(out, " +"), count - kListedReferences);
        }
    }
    return out;
}

std::string CrossReferences::text_at(uint16_t address) const
{
    char text[kMaxReferenceText];
    return std::string(text, write_text(address, text));
}

std::string with_cross_references(std::string_view comment, const CrossReferences* table,
                                  uint16_t address)
{
    std::string text(comment);
    if (table == nullptr || !table->any_at(address)) {
        return text;
    }
    if (!text.empty()) {
        text += "  ";
    }
    text += table->text_at(address);
    return text;
}
