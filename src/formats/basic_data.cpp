#include "formats/basic_data.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>

#include "formats/hex_pairs.h"
#include "formats/image_access.h"
#include "formats/number_text.h"
#include "formats/pbf.h"
#include "formats/source_checks.h"
#include "formats/text_lines.h"
#include "formats/text_output.h"

namespace {

// Sets the length of written lines only; the reader takes whatever number of pairs stands before
// the comma.
constexpr size_t kBasicBytesPerLine = 8;
constexpr unsigned kQuickBytesPerLine = 24;
constexpr unsigned kQuickGroup = 6;

// The checksum after the comma: hexadecimal digits up to the first other
// character. Saturates, so that a long number never wraps into a match.
bool parse_checksum(std::string_view text, uint32_t& checksum)
{
    checksum = 0;
    size_t digits = 0;
    for (; digits < text.size(); ++digits) {
        uint16_t digit = 0;
        if (!scan_hex(text.substr(digits), 1, digit)) {
            break;
        }
        checksum = checksum * 16 + digit;
        // From the cap, one more digit gives at most 0xFFFFFF, which still fits 32 bits, and a
        // capped value cannot equal the one-byte sum it is compared with.
        if (checksum > 0xFFFFF) {
            checksum = 0xFFFFF;
        }
    }
    return digits > 0;
}

constexpr const char* kChecksumMissing = "checksum missing";

// One line that holds DATA. Returns false after reporting the failure.
bool read_data_statement(const std::string& line, size_t data_at, uint64_t line_number,
                         ReadOutcome& outcome)
{
    Report& report = outcome.report;
    const size_t text_start = data_at + 4;
    const size_t comma = line.find(',', text_start);
    if (comma == std::string::npos) {
        report_console(report, "%s\n", line.c_str());
        refuse(outcome, line_number, "BAS File Read Error.");
        outcome.refusal.notes.push_back(kChecksumMissing);
        return false;
    }
    uint32_t checksum = 0;
    if (!parse_checksum(std::string_view(line).substr(comma + 1), checksum)) {
        // No checksum digits: refused like a data pair without a digit.
        report_console(report, "%s", line.c_str());
        refuse(outcome, line_number, "Illigal data");
        if (comma + 1 == line.size()) {
            outcome.refusal.notes.push_back(kChecksumMissing);
        }
        return false;
    }
    const std::string_view text = std::string_view(line).substr(text_start, comma - text_start);
    uint16_t running_sum = 0;
    switch (append_hex_pairs(text, outcome.image, running_sum)) {
    case PairStop::BadPair:
        report_console(report, "%s", line.c_str());
        refuse(outcome, line_number, "Illigal data");
        return false;
    case PairStop::NoRoom:
        report_console(report, "%s\n", line.c_str());
        refuse(outcome, line_number, "Buffer over flow.");
        return false;
    case PairStop::End:
        break;
    }
    if ((running_sum & 0xFFu) != checksum) {
        report_console(report, "%s\n", line.c_str());
        refuse_at_line(outcome, line_number, "Sum Error. %d %x %x", static_cast<int>(text.size()),
                       static_cast<unsigned>(running_sum), static_cast<unsigned>(checksum));
        outcome.refusal.notes.push_back(format_text(
            "the line gives the checksum &H%02X; its bytes make &H%02X, the low byte of their "
            "sum &H%04X, which the checksum must equal",
            static_cast<unsigned>(checksum), running_sum & 0xFFu, static_cast<unsigned>(running_sum)));
        return false;
    }
    return true;
}

// Whether a statement of the line, after its line number or a ':', is
// DATA written in other than capitals with something after it (blanks
// already dropped): a line the reader skips, though it was meant as data.
bool starts_with_other_case_data(const std::string& line)
{
    size_t at = line.find_first_not_of("0123456789");
    while (at != std::string::npos && at + 4 < line.size()) {
        std::string word = line.substr(at, 4);
        for (char& c : word) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        if (word == "DATA") {
            return true;
        }
        at = line.find(':', at);
        at = at == std::string::npos ? at : at + 1;
    }
    return false;
}

// "<number> DATA " at the start of a data line.
void begin_data_line(std::string& out, unsigned line_number)
{
    append_decimal(out, line_number);
    out += " DATA ";
}

// ",<checksum>" (the low byte of the line's sum) and the line end.
void end_checked_line(std::string& out, unsigned line_sum)
{
    out += ',';
    append_hex(out, line_sum & 0xFFu, 2);
    append_line_end(out);
}

// The first DATA line that the BASIC writer puts first:
// "999 DATA NAME,&Hssss,&Heeee,&Hxxxx" (blanks already dropped).
bool parse_basic_header(const std::string& line, BasicHeader& header)
{
    // Only digits may stand before DATA. A line without a number passes too, as both positions are
    // then 0.
    const size_t data_at = line.find("DATA");
    if (data_at == std::string::npos ||
        line.find_first_not_of("0123456789") != data_at) {
        return false;
    }
    const std::string_view rest = std::string_view(line).substr(data_at + 4);
    const size_t name_end = rest.find(',');
    if (name_end == 0 || name_end == std::string_view::npos) {
        return false;
    }
    uint16_t values[3] = {0, 0, 0};
    size_t at = name_end;
    // at stands on the comma before each value. When a value is missing, at equals the size of
    // rest, so substr gives an empty text and the comparison fails without an exception.
    for (uint16_t& value : values) {
        if (rest.substr(at, 3) != ",&H") {
            return false;
        }
        const size_t digits_at = at + 3;
        // The last value has no comma after it; min then turns npos into the end of the line.
        const size_t end = std::min(rest.find(',', digits_at), rest.size());
        const size_t digits = end - digits_at;
        // One to four digits fit the 16-bit value, and match the writer's unpadded %X, which
        // prints address 0 as "&H0".
        if (digits < 1 || digits > 4 || !scan_hex(rest.substr(digits_at), digits, value) ||
            rest.substr(digits_at, digits).find_first_not_of("0123456789ABCDEFabcdef") !=
                std::string_view::npos) {
            return false;
        }
        at = end;
    }
    // A comma left after the third value means a further field, so the line is not a header.
    if (at != rest.size()) {
        return false;
    }
    header = BasicHeader{values[0], values[1], values[2]};
    return true;
}

}  // namespace

bool find_basic_header(InputSource& source, BasicHeader& header)
{
    std::string line;
    uint16_t result = 0;
    do {
        result = read_packed_line(source, line);
        const size_t data_at = line.find("DATA");
        // The same test as in read_basic_data, so both passes agree on which DATA line is the
        // first. That line alone decides: if it is not a header, later ones are not tried.
        if (data_at != std::string::npos && data_at + 4 < line.size()) {
            return result != kLineCut && parse_basic_header(line, header);
        }
    } while (result == 0);
    return false;
}

ReadOutcome read_basic_data(InputSource& source, const ReaderOptions& options)
{
    ReadOutcome outcome;
    BasicHeader header;
    const bool has_header = find_basic_header(source, header);
    if (!rewind_source(source)) {
        refuse(outcome, source.line_counter, "File seek error.");
        return outcome;
    }
    if (!has_header && !take_load_addresses(options, outcome)) {
        return outcome;
    }
    WorkImage& image = outcome.image;
    if (has_header) {
        // The header stands in for "/adr"; values given there still win.
        const std::vector<uint16_t>& given = options.load_addresses;
        image.start_address = !given.empty() ? given[0] : header.start;
        image.execute_address = given.size() > 1 ? given[1] : header.execute;
    }
    bool header_pending = has_header;
    const uint32_t room = kMaxImageSize - image.start_address;

    std::string line;
    uint16_t result = 0;
    do {
        if (!read_image_line(source, line, result, outcome)) {
            return outcome;
        }
        // A line too long for the buffer would lose its rest.
        if (result == kLineCut) {
            report_console(outcome.report, "%s\n", line.c_str());
            refuse(outcome, source.line_counter, "BAS File Read Error.");
            return outcome;
        }
        // Only DATA with at least one character after it counts.
        const size_t data_at = line.find("DATA");
        const bool data = data_at != std::string::npos && data_at + 4 < line.size();
        if (data && header_pending) {
            header_pending = false;  // the header's own line holds no bytes
            continue;
        }
        if (data && !read_data_statement(line, data_at, source.line_counter, outcome)) {
            return outcome;
        }
        if (!data && starts_with_other_case_data(line)) {
            report_warning(outcome.report,
                           "%s:%llu: skipped: a data line needs DATA in capitals: %s",
                           options.source_name.c_str(),
                           static_cast<unsigned long long>(source.line_counter), line.c_str());
        }
    } while (result == 0);

    image.end_address = static_cast<uint16_t>(image.start_address + image.size() - 1);
    image.read_limit = static_cast<uint16_t>(room);
    outcome.loaded = true;
    return outcome;
}

WriteOutcome write_basic_data(const WorkImage& image, const std::string& output_name,
                              const WriterOptions& options)
{
    WriteOutcome outcome;
    std::string& out = outcome.bytes;
    append_text(out, "%d DATA %s,&H%X,&H%X,&H%X\n", 999,
                program_name(output_name, image.execute_address, options.path_style).c_str(),
                image.start_address, image.end_address, image.execute_address);
    const std::span<const uint8_t> bytes = image_contents(image);
    // A full line takes 29 characters and its line end: ten for "1000 DATA ", sixteen digits, and
    // the comma with two checksum digits. The final 1 is for the closing 0x1A.
    out.reserve(out.size() + 32 * (bytes.size() / kBasicBytesPerLine + 1) + 1);
    unsigned line_number = 1000;
    unsigned line_sum = 0;
    size_t in_line = 0;
    for (const uint8_t byte : bytes) {
        if (in_line == 0) {
            begin_data_line(out, line_number++);
        }
        append_hex(out, byte, 2);
        line_sum += byte;
        if (++in_line == kBasicBytesPerLine) {
            end_checked_line(out, line_sum);
            // The reader checks each line by itself, so the sum starts again at 0. Eight bytes of
            // 0x20 add up to 0x100 and give ",00".
            line_sum = 0;
            in_line = 0;
        }
    }
    if (in_line > 0) {
        end_checked_line(out, line_sum);
    }
    out += '\x1A';
    report_progress(outcome.report, "BASIC format File Created.\n");
    return outcome;
}

// Has the same parameters as write_basic_data, but uses neither the name nor the options.
WriteOutcome write_quick_loader(const WorkImage& image, const std::string&, const WriterOptions&)
{
    WriteOutcome outcome;
    std::string& out = outcome.bytes;
    append_text(out, "%d DATA %u,%u,%u\n", 1000, image.start_address, image.end_address,
                image.execute_address);
    const std::span<const uint8_t> bytes = image_contents(image);
    out.reserve(out.size() + 70 * (bytes.size() / kQuickBytesPerLine + 1) + 1);
    unsigned line_number = 1001;
    unsigned in_line = 0;
    for (const uint8_t byte : bytes) {
        if (in_line == 0) {
            begin_data_line(out, line_number++);
        }
        append_hex(out, byte, 2);
        ++in_line;
        // The full line is tested first because 24 is also a multiple of six; commas therefore
        // follow bytes 6, 12 and 18 only.
        if (in_line == kQuickBytesPerLine) {
            append_line_end(out);
            in_line = 0;
        } else if (in_line % kQuickGroup == 0) {
            out += ',';
        }
    }
    // The last line is filled up to 24 bytes, keeping the grouping.
    if (in_line > 0) {
        // in_line is 1 to 23 here, so the loop always reaches 24. The main loop has already
        // written the comma of a completed group: after 18 bytes the padding is six "00" without
        // another comma. The end address in the header does not count these bytes.
        while (true) {
            out += "00";
            ++in_line;
            if (in_line == kQuickBytesPerLine) {
                append_line_end(out);
                break;
            }
            if (in_line % kQuickGroup == 0) {
                out += ',';
            }
        }
    }
    out += '\x1A';
    report_progress(outcome.report, "Quick loader format File Created.\n");
    return outcome;
}
