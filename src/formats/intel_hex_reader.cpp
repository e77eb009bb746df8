#include "formats/intel_hex_reader.h"

#include <algorithm>
#include <array>
#include <memory>

#include "formats/hex_formats.h"
#include "formats/raw_binary.h"
#include "formats/source_checks.h"
#include "formats/text_lines.h"

namespace {

// The longest record: ':' and 5 header bytes, 255 data bytes and the sum,
// as pairs; anything longer cannot be one.
constexpr size_t kLongestRecord = 1 + 2 * (4 + 255 + 1);

// Lies outside 0 to 255, so a cell that a record filled with 0xFF still differs from an empty one;
// the cells are wider than a byte for this reason.
constexpr int kNoByte = -1;

struct Record {
    uint8_t count = 0;
    uint16_t offset = 0;
    uint8_t type = 0;
    std::vector<uint8_t> data;
};

// The next line without its CR LF, or false at the end of the input. A line
// longer than any record is kept cut; it then fails the length check.
bool next_line(InputSource& source, std::string& line, uint64_t& number, uint64_t& next_number)
{
    line.clear();
    int c = source_get(source);
    // Only an input with nothing left ends the lines: a last line without LF is still delivered,
    // and the call after it returns false.
    if (c < 0) {
        return false;
    }
    number = next_number;
    while (c >= 0 && c != '\n') {
        if (c != '\r' && line.size() <= kLongestRecord) {
            line += static_cast<char>(c);
        }
        c = source_get(source);
    }
    ++next_number;
    return true;
}

std::string trimmed(const std::string& line)
{
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::string();
    }
    return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

// Decodes ":" and the pairs of a record; an empty message on success.
std::string parse_record(const std::string& text, Record& record)
{
    // The shortest record has no data: ':' and five pairs for count, offset (two), type and sum
    // make 11 characters. Whole pairs after the colon make every valid length odd. The caller
    // skips empty text, so there is a first character.
    if (text[0] != ':' || text.size() < 11 || text.size() % 2 == 0) {
        return "Illigal data (not an Intel HEX record)";
    }
    std::vector<uint8_t> pairs;
    for (size_t i = 1; i + 1 < text.size(); i += 2) {
        uint16_t value = 0;
        // scan_hex stops at the first non-digit; both characters must be digits.
        if (text.find_first_not_of("0123456789ABCDEFabcdef", i) < i + 2 ||
            !scan_hex(std::string_view(text).substr(i, 2), 2, value)) {
            return "Illigal data (a character that is no hexadecimal digit)";
        }
        pairs.push_back(static_cast<uint8_t>(value));
    }
    // Five pairs surround the data. ":01700000414E" has 6 pairs and a count of 1, so it fits; its
    // bytes 01+70+00+00+41+4E add up to 0x100, whose low byte is 0 as the sum check below demands.
    if (pairs.size() != static_cast<size_t>(pairs[0]) + 5) {
        return "Illigal data (the record's length does not match its byte count)";
    }
    unsigned sum = 0;
    for (uint8_t value : pairs) {
        sum += value;
    }
    if ((sum & 0xFF) != 0) {
        return "Sum Error.";
    }
    record.count = pairs[0];
    record.offset = static_cast<uint16_t>(pairs[1] << 8 | pairs[2]);
    record.type = pairs[3];
    record.data.assign(pairs.begin() + 4, pairs.end() - 1);
    return std::string();
}

// Whether a record other than a further end record follows the end
// record, leaving line and number on it. Other text there, such as the
// Ctrl-Z that ends the tool's own files, is no record and is passed over;
// a Ctrl-Z before a ':' is what joining two such files gives.
bool records_after_end(InputSource& source, std::string& line, uint64_t& number,
                       uint64_t& next_number)
{
    while (next_line(source, line, number, next_number)) {
        constexpr const char* kPassedOver = " \t\x1A";
        const size_t first = line.find_first_not_of(kPassedOver);
        if (first == std::string::npos || line[first] != ':') {
            continue;
        }
        const size_t last = line.find_last_not_of(kPassedOver);
        Record record;
        if (!parse_record(line.substr(first, last - first + 1), record).empty() ||
            record.type != 0x01) {
            return true;
        }
    }
    return false;
}

// Where the records have put bytes so far, by address.
struct Memory {
    std::array<int16_t, 65536> cells;
    uint32_t lowest = 0x10000;
    uint32_t highest = 0;
    Memory() { cells.fill(kNoByte); }
};

// Places a data record at base + its offset; an empty message on success.
std::string place_data(const Record& record, uint32_t base, Memory& memory)
{
    // In 64 bits the sum cannot wrap, even with a base of 0xFFFF0000. The limit is on the
    // exclusive end: one byte at 0xFFFF gives 0x10000 and fits, two are refused.
    const uint64_t first = static_cast<uint64_t>(base) + record.offset;
    if (first + record.data.size() > 0x10000) {
        return "Illigal Address (a record lies above &HFFFF)";
    }
    for (size_t i = 0; i < record.data.size(); ++i) {
        const uint32_t address = static_cast<uint32_t>(first + i);
        int16_t& cell = memory.cells[address];
        // The same byte given twice is accepted. After a conflict the record's earlier bytes stay
        // in the map, but the caller stops at the first message and never collects them.
        if (cell != kNoByte && cell != record.data[i]) {
            return "Illigal Address (records overlap with different bytes)";
        }
        cell = record.data[i];
        memory.lowest = std::min(memory.lowest, address);
        memory.highest = std::max(memory.highest, address);
    }
    return std::string();
}

// Applies one checked record; an empty message on success.
std::string apply_record(const Record& record, uint32_t& base, Memory& memory,
                         IntelHexResult& result)
{
    switch (record.type) {
    case 0x00:
        return place_data(record, base, memory);
    case 0x02:
    case 0x04:
        if (record.count != 2) {
            return "Illigal data (an address record holds two bytes)";
        }
        // Replaces the base instead of adding to it, and holds until the next 02 or 04 record. The
        // bytes 0F 00 give 0xF000 for type 02 but 0x0F000000 for type 04, where any data byte then
        // fails the address limit.
        base = static_cast<uint32_t>(record.data[0] << 8 | record.data[1]) << (record.type == 0x02 ? 4 : 16);
        return std::string();
    case 0x03:
    case 0x05: {
        if (record.count != 4) {
            return "Illigal data (a start address record holds four bytes)";
        }
        const uint32_t high = static_cast<uint32_t>(record.data[0] << 8 | record.data[1]);
        const uint32_t low = static_cast<uint32_t>(record.data[2] << 8 | record.data[3]);
        // Type 03 is a segment and an offset: 0700 and 0010 give 0x7010. Type 05 is one 32-bit
        // value, so its high half must be 0 to pass.
        const uint32_t start = record.type == 0x03 ? (high << 4) + low : (high << 16 | low);
        if (start > 0xFFFF) {
            return "Illigal Address (the start address lies above &HFFFF)";
        }
        result.has_start_record = true;
        result.execute_address = static_cast<uint16_t>(start);
        return std::string();
    }
    default:
        return "Illigal data (an unknown record type)";
    }
}

// Needs at least one placed byte, so that lowest is not above highest. The cells at both ends are
// filled, so gaps lie strictly inside: bytes at 0x7000 and 0x7003 alone give one gap, 0x7001 to
// 0x7002.
void collect_image(const Memory& memory, IntelHexResult& result)
{
    result.start_address = static_cast<uint16_t>(memory.lowest);
    bool in_gap = false;
    // The 32-bit counter can step past 0xFFFF; a 16-bit one would wrap to 0 and the loop would not
    // end when highest is 0xFFFF.
    for (uint32_t address = memory.lowest; address <= memory.highest; ++address) {
        const int16_t cell = memory.cells[address];
        result.bytes.push_back(cell == kNoByte ? 0xFF : static_cast<uint8_t>(cell));
        if (cell == kNoByte && !in_gap) {
            result.gaps.push_back({static_cast<uint16_t>(address), static_cast<uint16_t>(address)});
        } else if (cell == kNoByte) {
            result.gaps.back().last = static_cast<uint16_t>(address);
        }
        in_gap = cell == kNoByte;
    }
}

}  // namespace

IntelHexResult read_intel_hex_records(InputSource& source)
{
    IntelHexResult result;
    auto memory = std::make_unique<Memory>();
    uint32_t base = 0;
    std::string line;
    uint64_t number = 0;
    uint64_t next_number = 1;
    while (next_line(source, line, number, next_number)) {
        const std::string text = trimmed(line);
        if (text.empty()) {
            continue;
        }
        Record record;
        std::string message = parse_record(text, record);
        if (message.empty()) {
            if (record.type == 0x01) {
                if (records_after_end(source, line, number, next_number)) {
                    result.line = line;
                    result.line_number = number;
                    result.message = "Line " + std::to_string(number) + ":data after the end record";
                    return result;
                }
                // Without a data record the image is empty, which the run refuses.
                if (memory->lowest <= memory->highest) {
                    collect_image(*memory, result);
                }
                result.ok = true;
                return result;
            }
            message = apply_record(record, base, *memory, result);
        }
        if (!message.empty()) {
            result.line = line;
            result.line_number = number;
            result.message = "Line " + std::to_string(number) + ":" + message;
            return result;
        }
    }
    result.message = "No end record.";
    return result;
}

bool starts_like_intel_hex(InputSource& source)
{
    for (int c = source_get(source); c >= 0; c = source_get(source)) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            return c == ':';
        }
    }
    return false;
}

ReadOutcome read_intel_hex(InputSource& source, const ReaderOptions& options)
{
    ReadOutcome outcome;
    IntelHexResult records = read_intel_hex_records(source);
    if (!source_read_cleanly(source, outcome)) {
        return outcome;
    }
    if (!records.ok) {
        if (records.line_number != 0) {
            report_console(outcome.report, "%s\n", records.line.c_str());
            report_diagnostic(outcome.report, "%s:%llu: %s", options.source_name.c_str(),
                              static_cast<unsigned long long>(records.line_number),
                              records.message.c_str() + records.message.find(':') + 1);
        } else {
            report_diagnostic(outcome.report, "%s: %s", options.source_name.c_str(),
                              records.message.c_str());
        }
        report_console(outcome.report, "%s\n", records.message.c_str());
        return outcome;
    }
    for (const IntelHexGap& gap : records.gaps) {
        report_warning(outcome.report, "%s: &H%04X-&H%04X lie in no record; they are filled with &HFF",
                       options.source_name.c_str(), gap.first, gap.last);
    }
    WorkImage& image = outcome.image;
    image.bytes = std::move(records.bytes);
    image.start_address = records.start_address;
    image.end_address = static_cast<uint16_t>(image.start_address + image.size() - 1);
    if (!options.load_addresses.empty()) {
        image.execute_address = options.load_addresses[0];
    } else if (records.has_start_record) {
        image.execute_address = records.execute_address;
    }
    warn_unread_load_addresses(options, 1, kHexAddressRule, outcome);
    outcome.loaded = true;
    return outcome;
}

namespace {

// Intel HEX when the first character that is not blank is ':', else the
// other reader.
ReadOutcome read_intel_hex_or(ImageReader other, InputSource& source, const ReaderOptions& options)
{
    const bool intel = starts_like_intel_hex(source);
    if (!rewind_source(source)) {
        ReadOutcome outcome;
        refuse(outcome, source.line_counter, "File seek error.");
        return outcome;
    }
    return intel ? read_intel_hex(source, options) : other(source, options);
}

}  // namespace

ReadOutcome read_hex_source(InputSource& source, const ReaderOptions& options)
{
    return read_intel_hex_or(read_pj_hex, source, options);
}

ReadOutcome read_ihx_source(InputSource& source, const ReaderOptions& options)
{
    return read_intel_hex_or(read_raw_source, source, options);
}
