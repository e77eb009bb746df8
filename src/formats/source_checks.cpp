/*
 * Turns the source's error flags into a refusal after a read, so that a partial read does not pass
 * as a complete one.
 */
#include "formats/source_checks.h"

#include "formats/text_lines.h"

bool source_read_cleanly(const InputSource& source, ReadOutcome& outcome)
{
    if (source.too_large) {
        refuse(outcome, 0, "Source file too large.");
        return false;
    }
    if (source.failed) {
        refuse(outcome, 0, "File read error.");
        return false;
    }
    return true;
}

bool read_image_line(InputSource& source, std::string& line, uint16_t& result,
                     ReadOutcome& outcome)
{
    // line and result are filled in even when the check below fails, so the return value has to be
    // tested first.
    result = read_packed_line(source, line);
    return source_read_cleanly(source, outcome);
}
