#include "formats/source_checks.h"

#include "app/console.h"
#include "formats/text_lines.h"

bool source_read_cleanly(RunContext& ctx, const InputSource& source)
{
    if (source.too_large) {
        print_console(ctx.console, "Source file too large.\n");
        return false;
    }
    if (source.failed) {
        print_console(ctx.console, "File read error.\n");
        return false;
    }
    return true;
}

bool read_image_line(RunContext& ctx, InputSource& source, std::string& line, uint16_t& result)
{
    result = read_packed_line(source, line);
    return source_read_cleanly(ctx, source);
}
