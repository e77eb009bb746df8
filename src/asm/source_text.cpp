/*
 * Trims by narrowing a view, so the result lives only as long as the caller's characters, while
 * upper-casing makes a copy.
 */
#include "asm/source_text.h"

#include "formats/text_lines.h"

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (is_blank(text.back()) || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

std::string upper(std::string_view text)
{
    std::string out;
    to_upper_copy(out, std::string(text));
    return out;
}
