#include "dataareas/data_rendering.h"

#include <algorithm>
#include <string>

#include "dataareas/picture_extraction.h"
#include "dataareas/line_output.h"
#include "disasm/number_text.h"

namespace {

// Longest text collected into one string line.
constexpr int kStringLimit = 32;

uint16_t address_of(const RunContext& ctx, uint32_t offset)
{
    return static_cast<uint16_t>(ctx.image.start_address + offset);
}

uint8_t image_byte(const RunContext& ctx, uint32_t offset)
{
    uint8_t value = 0;
    read_image_bytes(ctx.image, offset, &value, 1);
    return value;
}

// Looks the label up (marking it used) and reports whether there is one.
bool has_label_at(RunContext& ctx, uint16_t address)
{
    std::string name;
    return label_name_at(ctx.labels, address, name) == 0;
}

// Begins a fresh record for the line at address, with that address's label.
void start_line_at(RunContext& ctx, uint16_t address, const char* mnemonic)
{
    clear_list_line(ctx.line);
    ctx.line.address = address;
    label_name_at(ctx.labels, address, ctx.line.label);
    ctx.line.mnemonic = mnemonic;
}

void start_line(RunContext& ctx, uint32_t offset, const char* mnemonic)
{
    start_line_at(ctx, address_of(ctx, offset), mnemonic);
}

// Ranges may be handed in that reach past the image (an area longer than
// the loaded bytes); only the bytes that exist are rendered. False when
// nothing of the range exists.
bool clamp_to_image(const RunContext& ctx, uint32_t first, uint32_t& last)
{
    if (ctx.image.size == 0 || first > last || first >= ctx.image.size) {
        return false;
    }
    last = std::min(last, ctx.image.size - 1);
    return true;
}

void render_words(RunContext& ctx, uint32_t offset, uint32_t count)
{
    uint32_t i = 0;
    for (; i + 1 < count; i += 2) {
        start_line(ctx, offset + i, "DW");
        ctx.line.byte_count = 2;
        read_image_bytes(ctx.image, offset + i, ctx.line.bytes, 2);
        const uint16_t value = static_cast<uint16_t>(ctx.line.bytes[0] | (ctx.line.bytes[1] << 8));
        std::string name;
        if (label_name_at(ctx.labels, value, name) == 0) {
            ctx.line.operand[0] = name;
            label_comment_of(ctx.labels, name, ctx.line.comment);
        } else {
            ctx.line.operand[0] = hex_text("&h", value, 4);
        }
        write_line(ctx);
    }
    // An odd byte left at the end of a word area is shown as a plain byte.
    if (i < count) {
        render_db_lines(ctx, offset + i, offset + i);
    }
}

void render_bits(RunContext& ctx, uint32_t offset, uint32_t count, uint16_t element_size)
{
    if (ctx.options.extract_pictures && count <= 0xFFFF &&
        extract_picture(ctx, static_cast<uint16_t>(offset), static_cast<uint16_t>(count),
                        element_size) == 0) {
        write_line(ctx);
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        start_line(ctx, offset + i, "DB");
        ctx.line.byte_count = 1;
        const uint8_t value = image_byte(ctx, offset + i);
        ctx.line.bytes[0] = value;
        std::string pattern = "&B";
        for (int bit = 7; bit >= 0; --bit) {
            pattern += ((value >> bit) & 1) != 0 ? '1' : '0';
        }
        ctx.line.operand[0] = pattern;
        write_line(ctx);
    }
}

bool is_string_character(uint8_t value)
{
    return value >= 0x20 && value <= 0xE0 && value != 0x22 && (value < 0x80 || value > 0x9F);
}

// Writes the collected text as one DB line with its first four bytes; in a
// listing, continuation lines show the remaining bytes four at a time.
void finish_string(RunContext& ctx, const std::string& text)
{
    ListLine& line = ctx.line;
    const int length = static_cast<int>(text.size());
    line.operand[0] = "\"" + text + "\"";
    int shown = std::min(length, 4);
    for (int j = 0; j < shown; ++j) {
        line.bytes[j] = static_cast<uint8_t>(text[static_cast<size_t>(j)]);
    }
    line.byte_count = static_cast<int16_t>(shown);
    write_line(ctx);

    line.label.clear();
    line.mnemonic.clear();
    for (int j = 0; j < 3; ++j) {
        line.operand[j].clear();
    }
    while (shown < length) {
        line.address = static_cast<uint16_t>(line.address + line.byte_count);
        line.byte_count = static_cast<int16_t>(std::min(length - shown, 4));
        if (!ctx.options.source_mode) {
            for (int j = 0; j < line.byte_count; ++j) {
                line.bytes[j] = static_cast<uint8_t>(text[static_cast<size_t>(shown + j)]);
            }
            write_line(ctx);
        }
        shown += line.byte_count;
    }
}

void render_string(RunContext& ctx, uint32_t offset, uint32_t count)
{
    std::string text;  // the characters of the string being collected
    uint32_t waiting = 0;  // other bytes not yet written
    uint32_t i = 0;
    while (i < count) {
        const uint8_t value = image_byte(ctx, offset + i);
        if (!is_string_character(value)) {
            if (!text.empty()) {
                finish_string(ctx, text);
                text.clear();
            }
            ++waiting;
            ++i;
            continue;
        }
        if (waiting > 0) {
            render_db_lines(ctx, offset + i - waiting, offset + i - 1);
            waiting = 0;
        }
        if (text.empty()) {
            start_line(ctx, offset + i, "DB");
        }
        text += static_cast<char>(value);
        ++i;
        if (has_label_at(ctx, address_of(ctx, offset + i)) ||
            static_cast<int>(text.size()) >= kStringLimit) {
            finish_string(ctx, text);
            text.clear();
        }
    }
    if (waiting > 0) {
        render_db_lines(ctx, offset + i - waiting, offset + i - 1);
    }
    if (!text.empty()) {
        finish_string(ctx, text);
    }
}

void render_area_piece(RunContext& ctx, const DataArea& area, uint32_t offset, uint32_t count)
{
    switch (area.kind) {
    case DataAreaKind::Words:
        render_words(ctx, offset, count);
        break;
    case DataAreaKind::String:
        render_string(ctx, offset, count);
        break;
    case DataAreaKind::Bits:
        render_bits(ctx, offset, count, area.element_size);
        break;
    default:
        render_db_lines(ctx, offset, offset + count - 1);
        break;
    }
}

}  // namespace

void render_db_lines(RunContext& ctx, uint32_t first, uint32_t last)
{
    render_db_lines_from(ctx, address_of(ctx, first), first, last);
}

void render_db_lines_from(RunContext& ctx, uint16_t address, uint32_t first, uint32_t last)
{
    if (!clamp_to_image(ctx, first, last)) {
        return;
    }
    // The address of offset p is address + (p - first), in 16 bits.
    const auto shown_at = [&](uint32_t p) { return static_cast<uint16_t>(address + (p - first)); };
    uint32_t p = first;
    while (p <= last) {
        start_line_at(ctx, shown_at(p), "DB");
        ctx.line.bytes[0] = image_byte(ctx, p);
        ctx.line.operand[0] = hex_text("&H", ctx.line.bytes[0], 2);
        ctx.line.byte_count = 1;
        ++p;
        // A labelled address always begins a new line; the label test comes
        // before the range test, so the look-ahead past the range marks too.
        for (int j = 1; j < 4; ++j) {
            if (has_label_at(ctx, shown_at(p)) || p > last) {
                break;
            }
            ctx.line.bytes[j] = image_byte(ctx, p);
            ctx.line.operand[j] = hex_text(",&H", ctx.line.bytes[j], 2);
            ctx.line.byte_count = static_cast<int16_t>(j + 1);
            ++p;
        }
        write_line(ctx);
    }
}

void render_data_range(RunContext& ctx, uint32_t first, uint32_t last)
{
    if (!clamp_to_image(ctx, first, last)) {
        return;
    }
    uint32_t run_start = first;  // first offset not yet written
    bool pending = false;
    uint32_t p = first;
    while (p <= last) {
        DataArea area;
        const uint16_t address = address_of(ctx, p);
        if (find_data_area(ctx.labels, address, area) != 0) {
            pending = true;
            ++p;
            continue;
        }
        if (run_start < p) {
            render_db_lines(ctx, run_start, p - 1);
        }
        // The area's bytes from p to its end, taken wide so that an area
        // ending at 0xFFFF counts right; never past the range.
        const uint32_t area_end = static_cast<uint32_t>(area.start) + area.length;
        const uint32_t count = std::min(area_end - address, last - p + 1);
        render_area_piece(ctx, area, p, count);
        p += count;
        run_start = p;
        pending = false;
    }
    if (pending) {
        render_db_lines(ctx, run_start, last);
    }
}
