#pragma once
// The messages of a step that does not print them itself, kept in the order
// they arose so that the run prints them at the point and in the order the
// step met them: console text for standard output, and the tool's own lines
// for standard error.
#include <string>
#include <vector>

#include "formats/text_format.h"

enum class ReportChannel {
    Console,     // text for standard output, exactly as it stands
    Progress,    // console text that tells how the run goes; "-q" leaves it out
    Warning,     // a line for standard error, shown as "hd61dis: warning: <text>"
    Diagnostic,  // a line for standard error, shown as "hd61dis: <text>"
};

struct ReportLine {
    ReportChannel channel = ReportChannel::Console;
    std::string text;  // standard-error texts have neither their prefix nor a line end
};

using Report = std::vector<ReportLine>;

// printf-style texts added at the end of report.
void report_console(Report& report, const char* format, ...) HD61_PRINTF(2, 3);
void report_progress(Report& report, const char* format, ...) HD61_PRINTF(2, 3);
void report_warning(Report& report, const char* format, ...) HD61_PRINTF(2, 3);
void report_diagnostic(Report& report, const char* format, ...) HD61_PRINTF(2, 3);

// What the console shows of report: its console texts, joined.
std::string console_text(const Report& report);
