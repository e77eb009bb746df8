#include "app/source_names.h"

#include <utility>

#include "app/run_messages.h"
#include "symbols/status_codes.h"

namespace {

// The most characters of a comment that a label keeps, as in a symbol file.
constexpr size_t kCommentRoom = 79;

// False, after a warning, when the name cannot be kept.
bool keep_name(RunContext& ctx, const std::string& file, const SourceName& name)
{
    const std::string comment = name.comment.substr(0, kCommentRoom);
    const uint16_t code = add_symbol_label(ctx.labels, name.name, comment, name.address);
    if (code == status::kNormal) {
        return true;
    }
    const LabelEntry* given = label_named(ctx.labels, name.name);
    // The same name for the same address is the same label.
    if (code == status::kLabelAlreadyDefined && given != nullptr && given->address == name.address) {
        return false;
    }
    if (code == status::kLabelAlreadyDefined && given != nullptr) {
        print_run_warning(ctx, "%s:%llu: %s (&H%04X) is left out: the symbol file names &H%04X so",
                          file.c_str(), static_cast<unsigned long long>(name.line), name.name.c_str(),
                          name.address, given->address);
    } else {
        print_run_warning(ctx, "%s:%llu: %s (&H%04X) is left out: no room for more labels",
                          file.c_str(), static_cast<unsigned long long>(name.line), name.name.c_str(),
                          name.address);
    }
    return false;
}

// False, after a warning where the symbol file says otherwise, when the
// area is not added.
bool keep_area(RunContext& ctx, const std::string& file, const SourceData& data)
{
    const uint16_t code = add_data_area(ctx.labels, data.kind, data.start, data.length, 0);
    if (code == status::kNormal) {
        return true;
    }
    const DataArea* given = data_area_at(ctx.labels, data.start);
    // An area that the symbol file's covers whole is rendered as it says.
    if (given != nullptr && data.start + data.length <= given->start + given->length) {
        return false;
    }
    if (given != nullptr) {
        print_run_warning(ctx, "%s:%llu: the data area &H%04X-&H%04X is left out: it begins inside "
                               "the symbol file's area &H%04X-&H%04X",
                          file.c_str(), static_cast<unsigned long long>(data.line), data.start,
                          static_cast<unsigned>(data.start + data.length - 1), given->start,
                          static_cast<unsigned>(given->start + given->length - 1));
    } else {
        print_run_warning(ctx, "%s:%llu: the data area &H%04X-&H%04X is left out: no room for more areas",
                          file.c_str(), static_cast<unsigned long long>(data.line), data.start,
                          static_cast<unsigned>(data.start + data.length - 1));
    }
    return false;
}

}  // namespace

void keep_source_names(RunContext& ctx, const std::string& file, const AssemblyResult& assembled)
{
    NameOrigin origin{file, ctx.labels.entries.size(), ctx.labels.areas.size(), {}, {}};
    for (const SourceName& name : assembled.names) {
        if (keep_name(ctx, file, name)) {
            origin.label_lines.push_back(name.line);
        }
    }
    for (const SourceData& data : assembled.data) {
        if (keep_area(ctx, file, data)) {
            origin.area_lines.push_back(data.line);
        }
    }
    ctx.name_origins.push_back(std::move(origin));
}
