/*
 * Reads PJ HEX text into an image and renders images as PJ HEX or Intel HEX text. read_pj_hex
 * fetches lines and hands each one that is not empty to read_pj_line, which checks address, data
 * and checksum and carries the next expected address along; the first refusal ends the reading
 * with loaded still false. The two writers walk the image bytes once, opening a line at its first
 * byte, summing as they go and closing it when full or when the bytes run out.
 */
#include "formats/hex_formats.h"

#include <cstdint>
#include <string_view>

#include "formats/hex_pairs.h"
#include "formats/image_access.h"
#include "formats/number_text.h"
#include "formats/source_checks.h"
#include "formats/text_lines.h"
#include "formats/text_output.h"

namespace {

// Binds the writer only: read_pj_line takes as many pairs as a line holds.
constexpr size_t kPjBytesPerLine = 8;
constexpr size_t kIntelBytesPerRecord = 16;

bool is_field_separator(char c)
{
    return c == ':' || c == ',';
}

// The line, then the refusal at its number.
void refuse_line(ReadOutcome& outcome, const std::string& line, uint64_t line_number,
                 const char* message)
{
    report_console(outcome.report, "%s\n", line.c_str());
    // The number is kept in the refusal but not printed, unlike with refuse_at_line. The "%s"
    // keeps a percent sign in message from being read as a format.
    refuse(outcome, line_number, "%s", message);
}

// One PJ HEX line: four address digits, an optional separator, the data
// pairs, an optional separator and two checksum digits. expected is the
// address the line must have; it does not wrap past 0xFFFF so that data
// running off the top of memory is caught. Returns false after reporting.
bool read_pj_line(const std::string& line, uint64_t line_number, bool first, uint32_t& expected,
                  ReadOutcome& outcome)
{
    Report& report = outcome.report;
    WorkImage& image = outcome.image;
    uint16_t address = 0;
    if (!scan_hex(line, 4, address)) {
        refuse_line(outcome, line, line_number, "Illigal Address");
        return false;
    }
    // The first line sets its own expectation, so it passes the comparison below; each later line
    // must begin exactly where the data so far ends, which refuses gaps and overlaps alike.
    if (first) {
        image.start_address = address;
        expected = address;
    }
    if (address != expected) {
        report_console(report, "%s\n", line.c_str());
        refuse_at_line(outcome, line_number, "Illigal Address %x %x",
                       static_cast<unsigned>(expected), static_cast<unsigned>(address));
        return false;
    }
    // Signed, so that len - 3 goes below zero on a two-character line instead of wrapping to a
    // huge index.
    const long len = static_cast<long>(line.size());
    uint16_t checksum = 0;
    // A one-character line has no room for a checksum.
    if (len < 2 || !scan_hex(std::string_view(line).substr(len - 2), 2, checksum)) {
        refuse_line(outcome, line, line_number, "Illigal data");
        return false;
    }
    // begin and last are the first and last index of the data digits, both inclusive. In
    // "7000:4142:83" len is 12, begin is 5 and last is 8, which gives the four digits "4142";
    // without separators, "7000414283" gives 4 and 7, the same digits.
    const long begin = (len > 4 && is_field_separator(line[4])) ? 5 : 4;
    const long last = (len - 3 >= 0 && is_field_separator(line[len - 3])) ? len - 4 : len - 3;
    const long field_size = last >= begin ? last - begin + 1 : 0;
    const std::string_view field =
        field_size > 0 ? std::string_view(line).substr(begin, field_size) : std::string_view();

    uint16_t running_sum = 0;
    const PairStop stop = append_hex_pairs(field, image, running_sum);
    // Counted from the whole image, not from this line. Eight bytes at 0xFFF8 make it 0x10000,
    // which no four-digit address can equal, so a further line is refused.
    expected = image.start_address + image.size();
    if (stop != PairStop::End) {
        refuse_line(outcome, line, line_number,
                    stop == PairStop::BadPair ? "Illigal data" : "Buffer over flow.");
        return false;
    }
    // The line carries only the low byte of the sum: 41 and 42 add up to 83, and a sum of 0x183
    // would match 83 too.
    if ((running_sum & 0xFFu) != checksum) {
        report_console(report, "%s\n", line.c_str());
        refuse_at_line(outcome, line_number, "Sum Error. %d %x %x", static_cast<int>(field.size()),
                       static_cast<unsigned>(running_sum), static_cast<unsigned>(checksum));
        return false;
    }
    return true;
}

// The low byte of sum in two digits, and the line end.
void end_hex_line(std::string& out, unsigned sum)
{
    // The sum may outgrow a byte, as eight bytes of FF give 0x7F8; the mask leaves F8 to fit the
    // two digits.
    append_hex(out, sum & 0xFFu, 2);
    append_line_end(out);
}

}  // namespace

ReadOutcome read_pj_hex(InputSource& source, const ReaderOptions& options)
{
    ReadOutcome outcome;
    WorkImage& image = outcome.image;
    if (!options.load_addresses.empty()) {
        image.execute_address = options.load_addresses[0];
    }
    bool first = true;
    uint32_t expected = 0;
    std::string line;
    uint16_t result = 0;
    do {
        if (!read_image_line(source, line, result, outcome)) {
            return outcome;
        }
        // A line too long for the buffer would lose its rest, checksum included.
        if (result == kLineCut) {
            refuse_line(outcome, line, source.line_counter, "Illigal data");
            return outcome;
        }
        // Empty lines are passed over without clearing first, so the start address comes from the
        // first line that has text.
        if (!line.empty()) {
            if (!read_pj_line(line, source.line_counter, first, expected, outcome)) {
                return outcome;
            }
            first = false;
        }
    } while (result == 0);

    // The end address is inclusive: 16 bytes from 0x7000 end at 0x700F.
    image.end_address = static_cast<uint16_t>(image.start_address + image.size() - 1);
    image.read_limit = 0;
    warn_unread_load_addresses(options, 1, kHexAddressRule, outcome);
    outcome.loaded = true;
    return outcome;
}

WriteOutcome write_pj_hex(const WorkImage& image, const std::string&, const WriterOptions&)
{
    WriteOutcome outcome;
    std::string& out = outcome.bytes;
    const std::span<const uint8_t> bytes = image_contents(image);
    // A full line is 24 characters (4 address digits, a blank, 16 data digits, a colon, 2 checksum
    // digits), and 26 leaves two for its end; the extra line covers a short last one.
    out.reserve(out.size() + 26 * (bytes.size() / kPjBytesPerLine + 1) + 1);
    uint16_t line_address = image.start_address;
    unsigned line_sum = 0;
    size_t in_line = 0;
    for (const uint8_t byte : bytes) {
        if (in_line == 0) {
            append_hex(out, line_address, 4);
            out += ' ';
        }
        append_hex(out, byte, 2);
        line_sum += byte;
        if (++in_line == kPjBytesPerLine) {
            out += ':';
            end_hex_line(out, line_sum);
            line_address = static_cast<uint16_t>(line_address + kPjBytesPerLine);
            line_sum = 0;
            in_line = 0;
        }
    }
    // Closes a short last line. A full one was closed in the loop, and an empty image gets no line
    // at all, just the 0x1A.
    if (in_line > 0) {
        out += ':';
        end_hex_line(out, line_sum);
    }
    out += '\x1A';
    report_progress(outcome.report, "PJ HEX format File Created.\n");
    return outcome;
}

WriteOutcome write_intel_hex(const WorkImage& image, const std::string&, const WriterOptions&)
{
    WriteOutcome outcome;
    std::string& out = outcome.bytes;
    const std::span<const uint8_t> bytes = image_contents(image);
    out.reserve(out.size() + 45 * (bytes.size() / kIntelBytesPerRecord + 1) + 16);
    uint16_t record_address = image.start_address;
    unsigned record_sum = 0;
    size_t in_record = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (in_record == 0) {
            // The byte count stands ahead of the data, so it has to be worked out before the bytes
            // are seen: 20 bytes give one record of 10 (hex) and one of 04.
            const size_t left = bytes.size() - i;
            const unsigned count =
                static_cast<unsigned>(left < kIntelBytesPerRecord ? left : kIntelBytesPerRecord);
            out += ':';
            append_hex(out, count, 2);
            append_hex(out, record_address, 4);
            out += "00";
            // The record sum also covers the count and both address bytes; the type "00" adds
            // nothing. Assigning here rather than adding also starts each record afresh.
            record_sum = count + (record_address >> 8) + (record_address & 0xFFu);
        }
        append_hex(out, bytes[i], 2);
        record_sum += bytes[i];
        if (++in_record == kIntelBytesPerRecord) {
            // The checksum brings the whole record to zero modulo 256. For 41 42 at 0x7000 the sum
            // is 02 + 70 + 00 + 41 + 42 = F5, so 0B is written.
            end_hex_line(out, 0u - record_sum);
            record_address = static_cast<uint16_t>(record_address + kIntelBytesPerRecord);
            in_record = 0;
        }
    }
    if (in_record > 0) {
        end_hex_line(out, 0u - record_sum);
    }
    out += ":00000001FF";
    append_line_end(out);
    out += '\x1A';
    report_progress(outcome.report, "INTEL HEX format File Created.\n");
    return outcome;
}
