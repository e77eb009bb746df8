#include "formats/hex_dump.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/hex_formats.h"
#include "formats/hex_pairs.h"
#include "formats/source_checks.h"
#include "formats/text_format.h"
#include "formats/text_lines.h"

namespace {

// More than any 16-bit address needs, as xxd and hexdump write eight.
constexpr size_t kMostAddressDigits = 8;

struct DumpLine {
    bool blank = false;
    bool repeat = false;     // "*"
    uint32_t address = 0;
    std::string pairs;       // the data column's digits, without blanks
};

std::string_view without_blanks_around(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return std::string_view();
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The data column: after "ADDRESS:" up to the two blanks before xxd's
// character column, or after "ADDRESS" up to hexdump's '|'.
std::string_view data_column(std::string_view rest)
{
    if (!rest.empty() && rest[0] == ':') {
        rest = rest.substr(1);
        const size_t from = rest.find_first_not_of(' ');
        if (from == std::string_view::npos) {
            return std::string_view();
        }
        return rest.substr(from, rest.find("  ", from) - from);
    }
    return rest.substr(0, rest.find('|'));
}

// Splits one line; null, or why the line is no line of a dump.
const char* parse_dump_line(std::string_view text, DumpLine& line)
{
    text = without_blanks_around(text);
    if (text.empty()) {
        line.blank = true;
        return nullptr;
    }
    if (text == "*") {
        line.repeat = true;
        return nullptr;
    }
    size_t digits = 0;
    while (digits < text.size() && hex_digit_value(text[digits]) >= 0) {
        line.address = line.address * 16 + static_cast<uint32_t>(hex_digit_value(text[digits]));
        if (++digits > kMostAddressDigits) {
            return "Illigal Address (more digits than an address has)";
        }
    }
    const std::string_view rest = text.substr(digits);
    if (digits == 0 || (!rest.empty() && rest[0] != ':' && rest[0] != ' ' && rest[0] != '\t')) {
        return "Illigal Address (a line of a dump begins with its address)";
    }
    for (char c : data_column(rest)) {
        if (c == ' ' || c == '\t') {
            continue;
        }
        if (hex_digit_value(c) < 0) {
            return "Illigal data (a character that is no hexadecimal digit)";
        }
        line.pairs += c;
    }
    if (line.pairs.size() % 2 != 0) {
        return "Illigal data (an odd number of digits)";
    }
    return nullptr;
}

// The state between lines: where the next byte belongs, and the line above
// that a "*" repeats.
struct Dump {
    bool started = false;
    uint32_t next = 0;
    bool repeat = false;
    std::string above;  // the bytes of the last line that held any
};

// Fills the image up to address: with the line above repeated after "*",
// else with 0xFF (and a warning).
void fill_up_to(uint32_t address, Dump& dump, const ReaderOptions& options, uint64_t line,
                ReadOutcome& outcome)
{
    std::vector<uint8_t>& bytes = outcome.image.bytes;
    const uint32_t first = dump.next;
    for (size_t k = 0; dump.next < address; ++dump.next, ++k) {
        bytes.push_back(dump.repeat ? static_cast<uint8_t>(dump.above[k % dump.above.size()]) : 0xFF);
    }
    if (!dump.repeat) {
        report_warning(outcome.report,
                       "%s:%llu: &H%04X-&H%04X lie in no line of the dump; they are filled with &HFF",
                       options.source_name.c_str(), static_cast<unsigned long long>(line), first,
                       address - 1);
    }
}

// Places one line of data; an empty text, or why the source is refused.
std::string place_line(const DumpLine& line, Dump& dump, const ReaderOptions& options,
                       uint64_t number, ReadOutcome& outcome)
{
    if (!dump.started) {
        if (line.address > 0xFFFF) {
            return "Buffer over flow.";
        }
        dump = Dump{true, line.address, false, std::string()};
        outcome.image.start_address = static_cast<uint16_t>(line.address);
    }
    if (line.address < dump.next) {
        return format_text("Illigal Address (&H%04X lies below &H%04X, where the line above ends)",
                           line.address, dump.next);
    }
    // A line of an address alone, as hexdump ends with, only marks where
    // the repeated lines end.
    const bool end_marker = line.pairs.empty();
    if (line.address > dump.next && (dump.repeat || !end_marker)) {
        if (line.address > 0x10000) {
            return "Buffer over flow.";
        }
        fill_up_to(line.address, dump, options, number, outcome);
    }
    dump.repeat = false;
    if (end_marker) {
        return std::string();
    }
    uint16_t sum = 0;
    const size_t before = outcome.image.bytes.size();
    if (append_hex_pairs(line.pairs, outcome.image, sum) != PairStop::End) {
        return "Buffer over flow.";
    }
    dump.above.assign(outcome.image.bytes.begin() + static_cast<std::ptrdiff_t>(before),
                      outcome.image.bytes.end());
    dump.next += static_cast<uint32_t>(dump.above.size());
    return std::string();
}

}  // namespace

ReadOutcome read_hex_dump(InputSource& source, const ReaderOptions& options)
{
    ReadOutcome outcome;
    Dump dump;
    std::string text;
    uint16_t result = 0;
    do {
        result = read_text_line(source, text);
        if (!source_read_cleanly(source, outcome)) {
            return outcome;
        }
        DumpLine line;
        const char* why = result == kLineCut ? "Illigal data (a line longer than a dump writes)"
                                             : parse_dump_line(text, line);
        if (why == nullptr && line.repeat && dump.above.empty()) {
            why = "Illigal data (a '*' repeats the line above, and there is none)";
        }
        std::string refusal = why != nullptr ? why : "";
        if (why == nullptr && line.repeat) {
            dump.repeat = true;
        } else if (why == nullptr && !line.blank) {
            refusal = place_line(line, dump, options, source.line_counter, outcome);
        }
        if (!refusal.empty()) {
            report_console(outcome.report, "%s\n", text.c_str());
            refuse_at_line(outcome, source.line_counter, "%s", refusal.c_str());
            return outcome;
        }
    } while (result == 0);
    WorkImage& image = outcome.image;
    image.end_address = static_cast<uint16_t>(image.start_address + image.size() - 1);
    if (!options.load_addresses.empty()) {
        image.execute_address = options.load_addresses[0];
    }
    warn_unread_load_addresses(options, 1, kHexAddressRule, outcome);
    outcome.loaded = true;
    return outcome;
}
