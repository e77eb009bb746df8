#include "formats/pbf.h"

#include <cctype>
#include <cstdint>

#include "formats/hex_pairs.h"
#include "formats/image_access.h"
#include "formats/number_text.h"
#include "formats/source_checks.h"
#include "formats/text_lines.h"
#include "formats/text_output.h"

namespace {

constexpr size_t kBytesPerLine = 120;

// A decimal number as the header holds it: blanks before it skipped, an
// optional sign, at least one digit. Saturates at the 32-bit range so that
// a huge number stays huge instead of wrapping into range.
bool parse_header_number(const std::string& text, size_t& pos, int64_t& value)
{
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    int64_t magnitude = 0;
    size_t digits = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
        magnitude = magnitude * 10 + (text[pos] - '0');
        if (magnitude > INT32_MAX) {
            magnitude = static_cast<int64_t>(INT32_MAX) + 1;
        }
    }
    if (digits == 0) {
        return false;
    }
    value = negative ? -magnitude : (magnitude > INT32_MAX ? INT32_MAX : magnitude);
    return true;
}

// The three addresses after the program name: start, end and execute,
// separated by single commas that directly follow each number.
bool parse_header(const std::string& header, int64_t numbers[3])
{
    const size_t comma = header.find(',');
    if (comma == std::string::npos) {
        return false;
    }
    size_t pos = comma + 1;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (pos >= header.size() || header[pos] != ',') {
                return false;
            }
            ++pos;
        }
        if (!parse_header_number(header, pos, numbers[i])) {
            return false;
        }
    }
    return true;
}

// The decimal line sum after the comma: digits up to the first other
// character, saturating (a sum that large can never match).
bool parse_line_sum(const std::string& text, uint32_t& sum)
{
    sum = 0;
    size_t digits = 0;
    for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
        sum = sum * 10 + static_cast<uint32_t>(text[digits] - '0');
        if (sum > 0xFFFFF) {
            sum = 0xFFFFF;
        }
    }
    return digits > 0;
}

// One data line: the pairs before the comma go into the image, their sum
// must equal the number after it. Returns false after reporting the failure.
bool read_data_line(const std::string& line, uint64_t line_number, ReadOutcome& outcome)
{
    Report& report = outcome.report;
    const size_t comma = line.find(',');
    uint32_t line_sum = 0;
    if (comma == std::string::npos || !parse_line_sum(line.substr(comma + 1), line_sum)) {
        refuse(outcome, line_number, "PBF File Read Error.");
        return false;
    }
    const std::string_view hex(line.data(), comma);
    uint16_t running_sum = 0;
    switch (append_hex_pairs(hex, outcome.image, running_sum)) {
    case PairStop::BadPair:
        report_console(report, "%s\n", line.c_str());
        refuse(outcome, line_number, "Illigal data");
        return false;
    case PairStop::NoRoom:
        // The header sets no limit, but no byte may lie above 0xFFFF.
        report_console(report, "%s\n", line.c_str());
        refuse(outcome, line_number, "Buffer over flow.");
        return false;
    case PairStop::End:
        break;
    }
    if (running_sum != line_sum) {
        report_console(report, "%s\n", line.c_str());
        refuse(outcome, line_number, "Sum Error. %d %d", static_cast<int>(hex.size()),
               static_cast<int>(running_sum));
        return false;
    }
    return true;
}

// ",sum" and the line end after the pairs of a data line.
void end_data_line(std::string& out, unsigned line_sum)
{
    out += ',';
    append_decimal(out, line_sum);
    append_line_end(out);
}

}  // namespace

std::string program_name(const std::string& output_name, uint16_t execute_address,
                         PathStyle style)
{
    // A '\' parts folders on every system: the name may have been typed
    // for Windows.
    size_t start = file_name_start(output_name, style);
    const size_t backslash = output_name.rfind('\\');
    if (backslash != std::string::npos && backslash + 1 > start) {
        start = backslash + 1;
    }
    std::string name;
    to_upper_copy(name, output_name.substr(start));
    // A comma would end the name in the header, a line end or other control
    // byte would break the header line: the tool could not read its own file.
    for (char& c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == ',' || byte < 0x20 || byte == 0x7F) {
            c = '_';
        }
    }
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        name.resize(dot);
    }
    name += execute_address != 0 ? ".EXE" : ".BIN";
    return name;
}

ReadOutcome read_pbf(InputSource& source, const ReaderOptions& options)
{
    ReadOutcome outcome;
    std::string header;
    int64_t numbers[3] = {0, 0, 0};
    if (read_text_line(source, header) != 0 || !parse_header(header, numbers)) {
        refuse(outcome, source.line_counter, "PBF File Read Error.");
        return outcome;
    }
    const int64_t start = numbers[0];
    const int64_t end = numbers[1];
    const int64_t execute = numbers[2];
    if (end > 0xFFFF || end < (start & 0xFFFF)) {
        refuse(outcome, source.line_counter, "Illigal address data");
        return outcome;
    }
    WorkImage& image = outcome.image;
    image.start_address = static_cast<uint16_t>(start & 0xFFFF);
    image.end_address = static_cast<uint16_t>(end);
    image.execute_address = static_cast<uint16_t>(execute & 0xFFFF);
    image.read_limit = static_cast<uint16_t>(image.end_address - image.start_address + 1);

    std::string line;
    uint16_t result = 0;
    do {
        if (!read_image_line(source, line, result, outcome)) {
            return outcome;
        }
        // A line too long for the buffer would lose its rest.
        if (result == kLineCut) {
            refuse(outcome, source.line_counter, "PBF File Read Error.");
            return outcome;
        }
        if (!line.empty() && !read_data_line(line, source.line_counter, outcome)) {
            return outcome;
        }
    } while (result == 0);
    warn_unread_load_addresses(options, 0, "the PBF header gives the addresses", outcome);
    outcome.loaded = true;
    return outcome;
}

WriteOutcome write_pbf(const WorkImage& image, const std::string& output_name,
                       const WriterOptions& options)
{
    WriteOutcome outcome;
    std::string& out = outcome.bytes;
    append_text(out, "%s,%u,%u,%u\n",
                program_name(output_name, image.execute_address, options.path_style).c_str(),
                image.start_address, image.end_address, image.execute_address);
    const std::span<const uint8_t> bytes = image_contents(image);
    out.reserve(out.size() + 2 * bytes.size() + 10 * (bytes.size() / kBytesPerLine + 1) + 1);
    unsigned line_sum = 0;
    size_t in_line = 0;
    for (const uint8_t byte : bytes) {
        append_hex(out, byte, 2);
        line_sum += byte;
        if (++in_line == kBytesPerLine) {
            end_data_line(out, line_sum);
            line_sum = 0;
            in_line = 0;
        }
    }
    if (in_line > 0) {
        end_data_line(out, line_sum);
    }
    out += '\x1A';
    report_progress(outcome.report, "PBF format File Created.\n");
    return outcome;
}
