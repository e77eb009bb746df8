#include "formats/basic_data.h"

#include <cstdint>
#include <string_view>

#include "app/console.h"
#include "formats/image_access.h"
#include "formats/loader.h"
#include "formats/number_text.h"
#include "formats/pbf.h"
#include "formats/source_checks.h"
#include "formats/text_lines.h"
#include "formats/text_output.h"

namespace {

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
        if (checksum > 0xFFFFF) {
            checksum = 0xFFFFF;
        }
    }
    return digits > 0;
}

// One line that holds DATA. room is the number of bytes that fit above the
// start address. Returns false after printing the failure.
bool read_data_statement(RunContext& ctx, const std::string& line, size_t data_at,
                         uint32_t room, uint64_t line_number)
{
    const size_t text_start = data_at + 4;
    const size_t comma = line.find(',', text_start);
    if (comma == std::string::npos) {
        print_console(ctx.console, "%s\n", line.c_str());
        print_console(ctx.console, "BAS File Read Error.\n");
        return false;
    }
    uint32_t checksum = 0;
    if (!parse_checksum(std::string_view(line).substr(comma + 1), checksum)) {
        // No checksum digits: refused like a data pair without a digit.
        print_console(ctx.console, "%s", line.c_str());
        print_console(ctx.console, "Illigal data\n");
        return false;
    }
    const std::string_view text = std::string_view(line).substr(text_start, comma - text_start);
    uint16_t running_sum = 0;
    for (size_t i = 0; i < text.size(); i += 2) {
        uint16_t value = 0;
        if (!scan_hex(text.substr(i), 2, value)) {
            print_console(ctx.console, "%s", line.c_str());
            print_console(ctx.console, "Illigal data\n");
            return false;
        }
        if (ctx.image.size >= room) {
            print_console(ctx.console, "%s\n", line.c_str());
            print_console(ctx.console, "Buffer over flow.\n");
            return false;
        }
        append_image_byte(ctx.image, static_cast<uint8_t>(value));
        running_sum = static_cast<uint16_t>(running_sum + value);
    }
    if ((running_sum & 0xFFu) != checksum) {
        print_console(ctx.console, "%s\n", line.c_str());
        print_console(ctx.console, "Line %llu:Sum Error. %d %x %x\n",
                      static_cast<unsigned long long>(line_number),
                      static_cast<int>(text.size()), static_cast<unsigned>(running_sum),
                      static_cast<unsigned>(checksum));
        return false;
    }
    return true;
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

}  // namespace

int read_basic_data(RunContext& ctx, InputSource& source)
{
    if (!take_load_addresses(ctx)) {
        return 1;
    }
    WorkImage& image = ctx.image;
    clear_image_bytes(image);
    const uint32_t room = kMaxImageSize - image.start_address;

    std::string line;
    uint16_t result = 0;
    do {
        if (!read_image_line(ctx, source, line, result)) {
            return 1;
        }
        // A line too long for the buffer would lose its rest.
        if (result == kLineCut) {
            print_console(ctx.console, "%s\n", line.c_str());
            print_console(ctx.console, "BAS File Read Error.\n");
            return 1;
        }
        // Only DATA with at least one character after it counts.
        const size_t data_at = line.find("DATA");
        if (data_at != std::string::npos && data_at + 4 < line.size() &&
            !read_data_statement(ctx, line, data_at, room, source.line_counter)) {
            return 1;
        }
    } while (result == 0);

    image.end_address = static_cast<uint16_t>(image.start_address + image.size - 1);
    image.length = static_cast<uint16_t>(room);
    return 0;
}

int write_basic_data(RunContext& ctx, std::string& out)
{
    const WorkImage& image = ctx.image;
    append_text(out, "%d DATA %s,&H%X,&H%X,&H%X\n", 999,
                program_name(ctx.output_name, image.execute_address).c_str(), image.start_address,
                image.end_address, image.execute_address);
    const std::span<const uint8_t> bytes = image_contents(image);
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
            line_sum = 0;
            in_line = 0;
        }
    }
    if (in_line > 0) {
        end_checked_line(out, line_sum);
    }
    out += '\x1A';
    print_console(ctx.console, "BASIC format File Created.\n");
    return 0;
}

int write_quick_loader(RunContext& ctx, std::string& out)
{
    const WorkImage& image = ctx.image;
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
        if (in_line == kQuickBytesPerLine) {
            append_line_end(out);
            in_line = 0;
        } else if (in_line % kQuickGroup == 0) {
            out += ',';
        }
    }
    // The last line is filled up to 24 bytes, keeping the grouping.
    if (in_line > 0) {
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
    print_console(ctx.console, "Quick loader format File Created.\n");
    return 0;
}
