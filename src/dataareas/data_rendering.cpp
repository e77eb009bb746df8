#include "dataareas/data_rendering.h"

#include <algorithm>
#include <string>

#include "dataareas/picture_extraction.h"
#include "dataareas/line_output.h"
#include "formats/number_text.h"

namespace {

// Longest text collected into one string line.
constexpr int kStringLimit = 32;

uint16_t address_of(const DataOutput& out, uint32_t offset)
{
    return static_cast<uint16_t>(out.image.start_address + offset);
}

uint8_t image_byte(const DataOutput& out, uint32_t offset)
{
    uint8_t value = 0;
    read_image_bytes(out.image, offset, &value, 1);
    return value;
}

// Looks the label up (marking it used) and reports whether there is one.
bool has_label_at(DataOutput& out, uint16_t address)
{
    std::string name;
    return label_name_at(out.labels, address, name) == 0;
}

// Begins a fresh record for the line at address, with that address's label.
void start_line_at(DataOutput& out, uint16_t address, const char* mnemonic)
{
    clear_list_line(out.line);
    out.line.address = address;
    label_name_at(out.labels, address, out.line.label);
    out.line.mnemonic = mnemonic;
}

void start_line(DataOutput& out, uint32_t offset, const char* mnemonic)
{
    start_line_at(out, address_of(out, offset), mnemonic);
}

// Ranges may be handed in that reach past the image (an area longer than
// the loaded bytes); only the bytes that exist are rendered. False when
// nothing of the range exists.
bool clamp_to_image(const DataOutput& out, uint32_t first, uint32_t& last)
{
    if (out.image.size() == 0 || first > last || first >= out.image.size()) {
        return false;
    }
    last = std::min(last, out.image.size() - 1);
    return true;
}

void render_words(DataOutput& out, uint32_t offset, uint32_t count)
{
    uint32_t i = 0;
    for (; i + 1 < count; i += 2) {
        start_line(out, offset + i, "DW");
        out.line.byte_count = 2;
        read_image_bytes(out.image, offset + i, out.line.bytes, 2);
        const uint16_t value = static_cast<uint16_t>(out.line.bytes[0] | (out.line.bytes[1] << 8));
        std::string name;
        if (label_name_at(out.labels, value, name) == 0) {
            out.line.operand[0] = name;
            label_comment_of(out.labels, name, out.line.comment);
        } else {
            out.line.operand[0] = hex_text("&h", value, 4);
        }
        write_line(out);
    }
    // An odd byte left at the end of a word area is shown as a plain byte.
    if (i < count) {
        render_db_lines(out, offset + i, offset + i);
    }
}

void render_bits(DataOutput& out, uint32_t offset, uint32_t count, uint16_t element_size)
{
    const bool reads_back = !out.whole_bands_only || element_size <= 1 || count % element_size == 0;
    if (out.pictures && count <= 0xFFFF && reads_back) {
        PictureRequest request;
        if (draw_picture(out, static_cast<uint16_t>(offset), static_cast<uint16_t>(count),
                         element_size, request) &&
            out.sink.take_picture(request)) {
            write_line(out);
            return;
        }
    }
    for (uint32_t i = 0; i < count; ++i) {
        start_line(out, offset + i, "DB");
        out.line.byte_count = 1;
        const uint8_t value = image_byte(out, offset + i);
        out.line.bytes[0] = value;
        std::string pattern = "&B";
        for (int bit = 7; bit >= 0; --bit) {
            pattern += ((value >> bit) & 1) != 0 ? '1' : '0';
        }
        out.line.operand[0] = pattern;
        write_line(out);
    }
}

bool is_string_character(uint8_t value)
{
    return value >= 0x20 && value <= 0xE0 && value != 0x22 && (value < 0x80 || value > 0x9F);
}

// Writes the collected text as one DB line with its first four bytes; in a
// listing, continuation lines show the remaining bytes four at a time.
void finish_string(DataOutput& out, const std::string& text)
{
    ListLine& line = out.line;
    const int length = static_cast<int>(text.size());
    line.operand[0] = "\"" + text + "\"";
    int shown = std::min(length, 4);
    for (int j = 0; j < shown; ++j) {
        line.bytes[j] = static_cast<uint8_t>(text[static_cast<size_t>(j)]);
    }
    line.byte_count = static_cast<int16_t>(shown);
    write_line(out);

    line.label.clear();
    line.mnemonic.clear();
    for (int j = 0; j < 3; ++j) {
        line.operand[j].clear();
    }
    while (shown < length) {
        line.address = static_cast<uint16_t>(line.address + line.byte_count);
        line.byte_count = static_cast<int16_t>(std::min(length - shown, 4));
        if (!out.layout.source) {
            for (int j = 0; j < line.byte_count; ++j) {
                line.bytes[j] = static_cast<uint8_t>(text[static_cast<size_t>(shown + j)]);
            }
            write_line(out);
        }
        shown += line.byte_count;
    }
}

void render_string(DataOutput& out, uint32_t offset, uint32_t count)
{
    std::string text;  // the characters of the string being collected
    uint32_t waiting = 0;  // other bytes not yet written
    uint32_t i = 0;
    while (i < count) {
        const uint8_t value = image_byte(out, offset + i);
        if (!is_string_character(value)) {
            if (!text.empty()) {
                finish_string(out, text);
                text.clear();
            }
            ++waiting;
            ++i;
            continue;
        }
        if (waiting > 0) {
            render_db_lines(out, offset + i - waiting, offset + i - 1);
            waiting = 0;
        }
        if (text.empty()) {
            start_line(out, offset + i, "DB");
        }
        text += static_cast<char>(value);
        ++i;
        if (has_label_at(out, address_of(out, offset + i)) ||
            static_cast<int>(text.size()) >= kStringLimit) {
            finish_string(out, text);
            text.clear();
        }
    }
    if (waiting > 0) {
        render_db_lines(out, offset + i - waiting, offset + i - 1);
    }
    if (!text.empty()) {
        finish_string(out, text);
    }
}

void render_area_piece(DataOutput& out, const DataArea& area, uint32_t offset, uint32_t count)
{
    switch (area.kind) {
    case DataAreaKind::Words:
        render_words(out, offset, count);
        break;
    case DataAreaKind::String:
        render_string(out, offset, count);
        break;
    case DataAreaKind::Bits:
        render_bits(out, offset, count, area.element_size);
        break;
    default:
        render_db_lines(out, offset, offset + count - 1);
        break;
    }
}

}  // namespace

void render_db_lines(DataOutput& out, uint32_t first, uint32_t last)
{
    render_db_lines_from(out, address_of(out, first), first, last);
}

void render_db_lines_from(DataOutput& out, uint16_t address, uint32_t first, uint32_t last)
{
    if (!clamp_to_image(out, first, last)) {
        return;
    }
    // The address of offset p is address + (p - first), in 16 bits.
    const auto shown_at = [&](uint32_t p) { return static_cast<uint16_t>(address + (p - first)); };
    uint32_t p = first;
    while (p <= last) {
        start_line_at(out, shown_at(p), "DB");
        out.line.bytes[0] = image_byte(out, p);
        out.line.operand[0].assign("&H");
        append_hex(out.line.operand[0], out.line.bytes[0], 2);
        out.line.byte_count = 1;
        ++p;
        // A labelled address always begins a new line; the label test comes
        // before the range test, so the look-ahead past the range marks too.
        for (int j = 1; j < 4; ++j) {
            if (has_label_at(out, shown_at(p)) || p > last) {
                break;
            }
            out.line.bytes[j] = image_byte(out, p);
            out.line.operand[j].assign(",&H");
            append_hex(out.line.operand[j], out.line.bytes[j], 2);
            out.line.byte_count = static_cast<int16_t>(j + 1);
            ++p;
        }
        write_line(out);
    }
}

void render_data_range(DataOutput& out, uint32_t first, uint32_t last)
{
    if (!clamp_to_image(out, first, last)) {
        return;
    }
    uint32_t run_start = first;  // first offset not yet written
    bool pending = false;
    uint32_t p = first;
    while (p <= last) {
        DataArea area;
        const uint16_t address = address_of(out, p);
        if (find_data_area(out.labels, address, area) != 0) {
            pending = true;
            ++p;
            continue;
        }
        if (run_start < p) {
            render_db_lines(out, run_start, p - 1);
        }
        // The area's bytes from p to its end, taken wide so that an area
        // ending at 0xFFFF counts right; never past the range.
        const uint32_t area_end = static_cast<uint32_t>(area.start) + area.length;
        const uint32_t count = std::min(area_end - address, last - p + 1);
        render_area_piece(out, area, p, count);
        p += count;
        run_start = p;
        pending = false;
    }
    if (pending) {
        render_db_lines(out, run_start, last);
    }
}
