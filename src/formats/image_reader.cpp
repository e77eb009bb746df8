/*
 * Shared helpers with which readers refuse a source and handle "/adr" values. A refusal is
 * recorded twice, as a Refusal in the outcome and as console text in its report; the helpers leave
 * loaded alone, so the reader must return right after refusing.
 */
#include "formats/image_reader.h"

#include <cstdarg>

void refuse(ReadOutcome& outcome, uint64_t line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Replaces any earlier refusal whole, notes included. The text is formatted once and then
    // printed through "%s", so percent signs in it stay plain.
    outcome.refusal = Refusal{line, format_text_v(format, args), {}};
    va_end(args);
    report_console(outcome.report, "%s\n", outcome.refusal.message.c_str());
}

void refuse_at_line(ReadOutcome& outcome, uint64_t line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    outcome.refusal = Refusal{line, format_text_v(format, args), {}};
    va_end(args);
    report_console(outcome.report, "Line %llu:%s\n", static_cast<unsigned long long>(line),
                   outcome.refusal.message.c_str());
}

bool take_load_addresses(const ReaderOptions& options, ReadOutcome& outcome)
{
    const std::vector<uint16_t>& addresses = options.load_addresses;
    if (addresses.empty()) {
        report_console(outcome.report, "Address not defined.\n");
        outcome.refusal = Refusal{0, "no load address; give it with /adr START", {}};
        return false;
    }
    outcome.image.start_address = addresses[0];
    // With one value the execute address keeps what the image already had.
    if (addresses.size() > 1) {
        outcome.image.execute_address = addresses[1];
    }
    return true;
}

void warn_unread_load_addresses(const ReaderOptions& options, size_t used, const char* why,
                                ReadOutcome& outcome)
{
    if (options.load_addresses.size() <= used) {
        return;
    }
    report_warning(outcome.report, "%s: %s ignored: %s", options.source_name.c_str(),
                   used == 0 ? "the /adr values are" : "/adr values after the first are", why);
}
