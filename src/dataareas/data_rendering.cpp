#include "dataareas/data_rendering.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dataareas/picture_extraction.h"
#include "dataareas/line_output.h"
#include "disasm/line_writer.h"
#include "formats/number_text.h"

namespace {

// Longest text collected into one string line.
constexpr int kStringLimit = 32;

uint16_t address_of(const DataOutput& out, uint32_t offset)
{
    return static_cast<uint16_t>(out.image.start_address + offset);
}

// The byte at offset, 0 past the image.
uint8_t image_byte(const DataOutput& out, uint32_t offset)
{
    return offset < out.image.size() ? out.image.bytes[offset] : 0;
}

// Looks the label up (marking it used) and reports whether there is one.
bool has_label_at(DataOutput& out, uint16_t address)
{
    return use_label_at(out.labels, address) != nullptr;
}

// One data line as write_list_line lays out a record: the label line of
// label (null for none), the address and byte_count bytes, the mnemonic,
// the operand text and the comment.
struct DataLine {
    uint16_t address = 0;
    const LabelEntry* label = nullptr;
    uint8_t bytes[4] = {};
    int byte_count = 0;
    std::string_view mnemonic = "";
    std::string_view operands = "";
    std::string_view comment = "";
};

// The line for address, with the label there (marked used).
DataLine line_at(DataOutput& out, uint16_t address, std::string_view mnemonic)
{
    DataLine line;
    line.address = address;
    line.label = use_label_at(out.labels, address);
    line.mnemonic = mnemonic;
    return line;
}

// Every data line is written here, so the writers of its parts are built
// in (flatten).
[[gnu::flatten]]
void write_data_line(DataOutput& out, const DataLine& line)
{
    LineBuffer& buffer = out.buffer;
    const bool labelled = line.label != nullptr && !line.label->name.empty();
    if (labelled) {
        write_label_line(buffer, out.layout, line.address, line.label->name,
                         shown_comment(out.labels, *line.label));
    }
    write_line_head(buffer, out.layout, line.address, line.bytes, line.byte_count);
    const int width = write_mnemonic(buffer, out.layout, line.mnemonic);
    // Operands hold no line end: hex digits, bits, string characters
    // (never below 0x20) or a label name.
    buffer.put(line.operands);
    write_comment_and_end(buffer, out.layout, width + static_cast<int>(line.operands.size()),
                          line.comment);
    out.sink.line_written(line.address, labelled);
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
        DataLine line = line_at(out, address_of(out, offset + i), "DW");
        line.byte_count = 2;
        read_image_bytes(out.image, offset + i, line.bytes, 2);
        const uint16_t value = static_cast<uint16_t>(line.bytes[0] | (line.bytes[1] << 8));
        char text[8];
        if (const LabelEntry* label = use_label_at(out.labels, value)) {
            line.operands = label->name;
            line.comment = shown_comment(out.labels, *label);
        } else {
            line.operands = std::string_view(text, 6);
            write_hex4(put_literal(text, "&h"), value);
        }
        write_data_line(out, line);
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
        DataLine line = line_at(out, address_of(out, offset + i), "DB");
        line.byte_count = 1;
        const uint8_t value = image_byte(out, offset + i);
        line.bytes[0] = value;
        char pattern[10] = {'&', 'B'};
        for (int bit = 7; bit >= 0; --bit) {
            pattern[9 - bit] = ((value >> bit) & 1) != 0 ? '1' : '0';
        }
        line.operands = std::string_view(pattern, sizeof pattern);
        write_data_line(out, line);
    }
}

// The bytes a string line shows as characters, as a table: a string area
// tests each of its bytes.
struct StringCharacters {
    bool shown[256] = {};
    constexpr StringCharacters()
    {
        for (unsigned value = 0; value < 256; ++value) {
            shown[value] =
                value >= 0x20 && value <= 0xE0 && value != 0x22 && (value < 0x80 || value > 0x9F);
        }
    }
};

bool is_string_character(uint8_t value)
{
    static constexpr StringCharacters kCharacters;
    return kCharacters.shown[value];
}

// Writes the text (length characters of the image, at most kStringLimit)
// as one DB line with its first four bytes; in a listing, continuation
// lines show the remaining bytes four at a time.
void finish_string(DataOutput& out, DataLine& line, const uint8_t* text, int length)
{
    char quoted[kStringLimit + 2];
    quoted[0] = '"';
    std::memcpy(quoted + 1, text, static_cast<size_t>(length));
    quoted[length + 1] = '"';
    line.operands = std::string_view(quoted, static_cast<size_t>(length) + 2);
    int shown = std::min(length, 4);
    std::memcpy(line.bytes, text, static_cast<size_t>(shown));
    line.byte_count = shown;
    write_data_line(out, line);
    if (out.layout.source) {
        return;
    }
    line.label = nullptr;
    line.mnemonic = "";
    line.operands = "";
    while (shown < length) {
        line.address = static_cast<uint16_t>(line.address + line.byte_count);
        line.byte_count = std::min(length - shown, 4);
        std::memcpy(line.bytes, text + shown, static_cast<size_t>(line.byte_count));
        write_data_line(out, line);
        shown += line.byte_count;
    }
}

// The area's characters in lines of up to kStringLimit, each ended early
// by a label after it; every other byte in DB lines. The bytes are read
// straight from the image: an area piece lies inside it.
void render_string(DataOutput& out, uint32_t offset, uint32_t count)
{
    const uint8_t* const bytes = out.image.bytes.data() + offset;
    uint32_t i = 0;
    while (i < count) {
        if (!is_string_character(bytes[i])) {
            const uint32_t first = i;
            while (i < count && !is_string_character(bytes[i])) {
                ++i;
            }
            render_db_lines(out, offset + first, offset + i - 1);
            continue;
        }
        DataLine line = line_at(out, address_of(out, offset + i), "DB");
        const uint32_t first = i;
        // Each character's following address is looked up (which marks the
        // label there used), up to the one that ends the line.
        do {
            ++i;
        } while (!has_label_at(out, address_of(out, offset + i)) && i - first < kStringLimit &&
                 i < count && is_string_character(bytes[i]));
        finish_string(out, line, bytes + first, static_cast<int>(i - first));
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
        DataLine line = line_at(out, shown_at(p), "DB");
        line.bytes[0] = image_byte(out, p);
        line.byte_count = 1;
        ++p;
        // A labelled address always begins a new line; the label test comes
        // before the range test, so the look-ahead past the range marks too.
        for (int j = 1; j < 4; ++j) {
            if (has_label_at(out, shown_at(p)) || p > last) {
                break;
            }
            line.bytes[j] = image_byte(out, p);
            line.byte_count = j + 1;
            ++p;
        }
        char operands[4 * 5];
        char* at = write_hex2(put_literal(operands, "&H"), line.bytes[0]);
        for (int j = 1; j < line.byte_count; ++j) {
            at = write_hex2(put_literal(at, ",&H"), line.bytes[j]);
        }
        line.operands = std::string_view(operands, static_cast<size_t>(at - operands));
        write_data_line(out, line);
    }
    out.buffer.flush();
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
        const uint16_t address = address_of(out, p);
        const DataArea* found = data_area_at(out.labels, address);
        if (found == nullptr) {
            pending = true;
            ++p;
            continue;
        }
        const DataArea area = *found;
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
    out.buffer.flush();
}
