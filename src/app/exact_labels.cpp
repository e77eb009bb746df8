/*
 * Settles label names for a source, so that a repeated name is replaced and the START line can
 * name its label. Renaming searches the list as it stands, so a name given earlier in a loop
 * counts as taken. An execute address of 0 matches no label.
 */
#include "app/exact_labels.h"

namespace {

constexpr size_t kLongestName = 8;

// name with its last place (or one more place) changed so that no label
// has it.
std::string fresh_name(const LabelList& entries, std::string_view name)
{
    static constexpr const char kMarks[] = "_0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // A name under 8 characters gains one, so START tries START_ first; a longer one keeps 7 and
    // gets a new eighth. Once every mark is taken, the kept part shrinks by one.
    const size_t keep = name.size() < kLongestName ? name.size() : kLongestName - 1;
    for (size_t cut = keep; cut > 0; --cut) {
        for (const char* mark = kMarks; *mark != '\0'; ++mark) {
            std::string candidate(name.substr(0, cut));
            candidate += *mark;
            if (entries.first_named(candidate) == nullptr) {
                return candidate;
            }
        }
    }
    // An empty name, or one with no free candidate, comes back unchanged.
    return std::string(name);
}

// The index of the START label at the execute address, or -1.
long start_label_index(const LabelList& entries, uint16_t execute_address)
{
    long start = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (execute_address != 0 && entries[i].address == execute_address &&
            entries[i].name == "START") {
            start = static_cast<long>(i);
        }
    }
    return start;
}

}  // namespace

void rename_start_elsewhere(LabelStore& labels, uint16_t execute_address)
{
    LabelList& entries = labels.entries;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (execute_address != 0 && entries[i].address != execute_address &&
            entries[i].name == "START") {
            entries.rename(i, fresh_name(entries, "START"));
        }
    }
}

void mark_start_used(LabelStore& labels, uint16_t execute_address)
{
    const long start = start_label_index(labels.entries, execute_address);
    if (start >= 0) {
        labels.entries.mark_used(static_cast<size_t>(start));
    }
}

std::string prepare_exact_labels(LabelStore& labels, uint16_t execute_address)
{
    LabelList& entries = labels.entries;
    // Found before the loop, which renames this very label if an earlier one is also called START;
    // the name returned is then the new one.
    const long start = start_label_index(entries, execute_address);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries.first_named(entries[i].name) != &entries[i]) {
            entries.rename(i, fresh_name(entries, entries[i].name));
        }
    }
    if (start < 0) {
        return "START";
    }
    entries.mark_used(static_cast<size_t>(start));
    return std::string(entries[static_cast<size_t>(start)].name);
}
