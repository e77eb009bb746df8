#pragma once
// A report as one text, to compare whole in tests: console texts as they
// stand and each standard-error line as "<warning> text\n" or
// "<diagnostic> text\n", in the order of the report, so that both the
// channel and the interleaving of every message show.
#include <string>

#include "formats/report.h"

inline std::string report_text(const Report& report)
{
    std::string text;
    for (const ReportLine& line : report) {
        switch (line.channel) {
        case ReportChannel::Console:
        case ReportChannel::Progress: text += line.text; break;
        case ReportChannel::Warning: text += "<warning> " + line.text + "\n"; break;
        case ReportChannel::Diagnostic: text += "<diagnostic> " + line.text + "\n"; break;
        }
    }
    return text;
}
