/*
 * Formats messages at once and keeps them in call order, each tagged with its channel, so that
 * they can be printed later. The four variadic functions differ only in the channel they pass to a
 * shared helper.
 */
#include "formats/report.h"

#include <cstdarg>

namespace {

void add_line(Report& report, ReportChannel channel, const char* format, va_list args)
{
    // Formatting uses up args, so a caller may only va_end it afterwards.
    report.push_back(ReportLine{channel, format_text_v(format, args)});
}

}  // namespace

void report_console(Report& report, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    add_line(report, ReportChannel::Console, format, args);
    va_end(args);
}

void report_progress(Report& report, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    add_line(report, ReportChannel::Progress, format, args);
    va_end(args);
}

void report_warning(Report& report, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    add_line(report, ReportChannel::Warning, format, args);
    va_end(args);
}

void report_diagnostic(Report& report, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    add_line(report, ReportChannel::Diagnostic, format, args);
    va_end(args);
}

std::string console_text(const Report& report)
{
    std::string text;
    for (const ReportLine& line : report) {
        // Progress texts count as console output here; warnings and diagnostics are left out
        // because they belong to standard error.
        if (line.channel == ReportChannel::Console || line.channel == ReportChannel::Progress) {
            text += line.text;
        }
    }
    return text;
}
