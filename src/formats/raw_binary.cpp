#include "formats/raw_binary.h"

#include <algorithm>

#include "formats/source_checks.h"
#include "formats/text_form_hint.h"

ReadOutcome read_binary(InputSource& source, const ReaderOptions& options)
{
    ReadOutcome outcome;
    outcome.read_raw = true;
    if (!take_load_addresses(options, outcome)) {
        return outcome;
    }
    WorkImage& image = outcome.image;

    uint64_t file_size = 0;
    if (!source_size(source, file_size) || !source_seek(source, options.skip)) {
        refuse(outcome, 0, "File seek error.");
        return outcome;
    }
    // The bytes asked for: from the skip offset, at most the length given.
    file_size = std::min(file_size - std::min(file_size, options.skip), options.length_limit);
    // Never past address 0xFFFF; the rest of the file is ignored.
    const uint64_t room = kMaxImageSize - image.start_address;
    if (file_size > room) {
        report_warning(outcome.report,
                       "%s: only the first %llu of its %llu bytes are read; "
                       "the other %llu would lie above &HFFFF",
                       options.source_name.c_str(), static_cast<unsigned long long>(room),
                       static_cast<unsigned long long>(file_size),
                       static_cast<unsigned long long>(file_size - room));
    }
    // A file that shrank since its size was taken gives what it holds.
    image.bytes.resize(static_cast<size_t>(std::min(file_size, room)));
    image.bytes.resize(source_read(source, image.bytes.data(), image.bytes.size()));
    // A failed read gives nothing.
    if (!source_read_cleanly(source, outcome)) {
        return outcome;
    }
    // A full 64 KB image holds its length 65536 as 0, "no limit".
    image.read_limit = static_cast<uint16_t>(image.size());
    image.end_address = static_cast<uint16_t>(image.start_address + image.size() - 1);
    outcome.loaded = true;
    return outcome;
}

ReadOutcome read_raw_source(InputSource& source, const ReaderOptions& options)
{
    const TextFormHint hint = text_form_hint(source);
    if (!rewind_source(source)) {
        ReadOutcome outcome;
        refuse(outcome, 0, "File seek error.");
        return outcome;
    }
    ReadOutcome outcome = read_binary(source, options);
    if (hint.form != nullptr) {
        Report warning;
        report_warning(warning, "%s:%llu: read as a raw binary, but it looks like %s: --from %s reads it",
                       options.source_name.c_str(), static_cast<unsigned long long>(hint.line),
                       hint.looks_like, hint.form);
        outcome.report.insert(outcome.report.begin(), warning.begin(), warning.end());
    }
    return outcome;
}
