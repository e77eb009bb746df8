#include "formats/source_checks.h"

#include "formats/text_lines.h"

bool source_read_cleanly(const InputSource& source, Report& report)
{
    if (source.too_large) {
        report_console(report, "Source file too large.\n");
        return false;
    }
    if (source.failed) {
        report_console(report, "File read error.\n");
        return false;
    }
    return true;
}

bool read_image_line(InputSource& source, std::string& line, uint16_t& result, Report& report)
{
    result = read_packed_line(source, line);
    return source_read_cleanly(source, report);
}
