#include "formats/text_form_hint.h"

#include <cctype>
#include <string>

namespace {

// Enough of a line to tell its form; a longer one is judged by its start.
constexpr size_t kLookedAt = 512;
// ':', the count, the address and the type: the least an Intel HEX record holds.
constexpr size_t kShortestRecord = 1 + 2 * 5;

bool intel_hex_line(const std::string& line)
{
    return line.size() >= kShortestRecord && line[0] == ':' &&
           line.find_first_not_of("0123456789ABCDEFabcdef", 1) == std::string::npos;
}

bool basic_data_line(const std::string& line)
{
    size_t at = 0;
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) {
        ++at;
    }
    if (at == 0) {
        return false;
    }
    at = line.find_first_not_of(" \t", at);
    return at != std::string::npos && line.compare(at, 4, "DATA") == 0 &&
           line.find(',', at + 4) != std::string::npos;
}

}  // namespace

TextFormHint text_form_hint(InputSource& source)
{
    TextFormHint hint;
    std::string line;
    uint64_t number = 1;
    for (int c = source_get(source); c >= 0; c = source_get(source)) {
        if (c == '\n') {
            if (!line.empty()) {
                break;
            }
            ++number;
        } else if (c == '\r' || ((c == ' ' || c == '\t') && line.empty())) {
            continue;
        } else if (c < 0x20 || c > 0x7E) {
            line.clear();  // a byte no text line holds
            break;
        } else if (line.size() == kLookedAt) {
            break;
        } else {
            line += static_cast<char>(c);
        }
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
        line.pop_back();
    }
    if (intel_hex_line(line)) {
        hint = TextFormHint{"ihex", "Intel HEX", number};
    } else if (basic_data_line(line)) {
        hint = TextFormHint{"bas", "BASIC DATA lines", number};
    }
    return hint;
}
