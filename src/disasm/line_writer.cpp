/*
 * Lays out the columns of body lines: label lines, the address and byte head, the mnemonic and the
 * closing comment, with tabs or blanks as the layout asks. The pieces append to a LineBuffer in
 * line order, and the width returned for the mnemonic, increased by the operands' length, tells
 * the comment writer how much padding is left. write_list_line runs this sequence for a prepared
 * line; the instruction writers call the pieces themselves.
 */
#include "disasm/line_writer.h"

#include <array>

#include "disasm/cross_references.h"

namespace {

// Room for the fixed parts of a line head or label line, padding included.
constexpr size_t kHeadRoom = 160;

char* put_address(char* out, uint16_t address)
{
    out = write_hex4(out, address);
    return put_literal(out, ": ");
}

// A byte shows as itself in the character column unless its high four bits
// are 0, 1, 8, 9, 0xE or 0xF (control codes and their shifted forms).
constexpr std::array<char, 256> make_shown_characters()
{
    std::array<char, 256> shown{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        const unsigned high = byte >> 4;
        const bool hidden = high == 0x0 || high == 0x1 || high == 0x8 || high == 0x9 ||
                            high == 0xE || high == 0xF;
        // Blanking the control codes also keeps a byte such as 0x0A from breaking the listing
        // line.
        shown[byte] = hidden ? ' ' : static_cast<char>(byte);
    }
    return shown;
}

constexpr std::array<char, 256> kShownCharacters = make_shown_characters();

// The bytes and their character column for count (1 to 4) of the four
// bytes. All four are written, and only count of them kept.
char* put_bytes_and_characters(char* out, const LineLayout& layout, const uint8_t* bytes, int count)
{
    const bool tabs = layout.tabs;
    // Taken first: the text written below could alias them.
    const uint8_t b[4] = {bytes[0], bytes[1], bytes[2], bytes[3]};
    // Eight digits are always written, so bytes must point to four readable bytes even when count
    // is less. The step back to 2 * count lets the padding overwrite the surplus.
    write_hex2(write_hex2(write_hex2(write_hex2(out, b[0]), b[1]), b[2]), b[3]);
    out += 2 * count;
    // With blanks the digits and padding fill 10 columns: one byte gives 2 + 8, four give 8 + 2.
    // The quoted raw characters and their padding fill 9 more, together the 19 blanks that a label
    // line puts after its address.
    out = tabs ? put_literal(out, "\t") : put_blanks(out, 2 * (4 - count) + 2);
    *out++ = '"';
    if (layout.charset == Charset::Raw) {
        for (int position = 0; position < 4; ++position) {
            out[position] = kShownCharacters[b[position]];
        }
        out += count;
    } else {
        for (int position = 0; position < count; ++position) {
            out = put_shown_character(out, b[position], layout.charset);
        }
    }
    *out++ = '"';
    return tabs ? put_literal(out, "\t") : put_blanks(out, 7 - count);
}

// The head of a listing line with tabs and the raw character column, the
// usual layout, with no test on the way: "AAAA: ", the bytes, a tab, the
// quoted characters and two tabs.
char* put_tabbed_raw_head(char* out, uint16_t address, const uint8_t* bytes, int count)
{
    // Must give the same text as the general path in write_line_head, so a change to either layout
    // belongs in both. Here too four bytes are read whatever count is.
    const uint8_t b[4] = {bytes[0], bytes[1], bytes[2], bytes[3]};
    out = write_hex4(out, address);
    out[0] = ':';
    out[1] = ' ';
    write_hex2(write_hex2(write_hex2(write_hex2(out + 2, b[0]), b[1]), b[2]), b[3]);
    out += 2 + 2 * count;
    out[0] = '\t';
    out[1] = '"';
    for (int position = 0; position < 4; ++position) {
        out[2 + position] = kShownCharacters[b[position]];
    }
    out += 2 + count;
    // The closing quote lands on the first surplus character: with count 2 it replaces the third.
    out[0] = '"';
    out[1] = '\t';
    out[2] = '\t';
    return out + 3;
}

}  // namespace

void write_label_line(LineBuffer& out, const LineLayout& layout, uint16_t address,
                      std::string_view label, std::string_view comment)
{
    const CrossReferences* references = layout.cross_references;
    // An address nobody refers to is treated as if cross-references were off, so no empty "; " is
    // written.
    if (references != nullptr && !references->any_at(address)) {
        references = nullptr;
    }
    if (!layout.source) {
        char* at = put_address(out.reserve(kHeadRoom), address);
        out.commit(layout.tabs ? put_literal(at, "\t\t\t") : put_blanks(at, 19));
    }
    // The label and its colon.
    const int label_length = static_cast<int>(label.size()) + 1;
    out.put(label);
    // Reserved anew after put(), which moves the end and may flush.
    char* at = out.reserve(kHeadRoom);
    *at++ = ':';
    if (layout.tabs) {
        // Brings short labels to the first tab stop. With the four tabs below, "LOOP:" (5
        // characters) and a label of 8 to 15 characters with its colon both reach column 40,
        // counted from the label's start.
        if (label_length < 8) {
            *at++ = '\t';
        }
    } else {
        at = put_blanks(at, 10 - label_length);
    }
    if (comment.empty() && references == nullptr) {
        out.commit(put_literal(at, "\r\n"));
        return;
    }
    // This comes on top of the padding above: in blanks, a length of 5 gets 5 and then 29.
    at = layout.tabs ? put_literal(at, "\t\t\t\t")
                     : put_blanks(at, label_length <= 10 ? 34 - label_length : 34);
    out.commit(put_literal(at, "; "));
    // The comment may contain line ends, which put_text() turns into CR LF.
    out.put_text(comment);
    if (references != nullptr) {
        // "--xref": the label's own comment first, then who refers to it.
        at = out.reserve(kMaxReferenceText + 2);
        if (!comment.empty()) {
            at = put_literal(at, "  ");
        }
        out.commit(references->write_text(address, at));
    }
    out.put(std::string_view("\r\n", 2));
}

void write_line_head(LineBuffer& out, const LineLayout& layout, uint16_t address,
                     const uint8_t* bytes, int byte_count)
{
    char* at = out.reserve(kHeadRoom);
    // The usual listing layout takes the short path. At most four bytes are shown on either path,
    // whatever byte_count says.
    if (layout.tabs && !layout.source && layout.charset == Charset::Raw && byte_count > 0) {
        out.commit(put_tabbed_raw_head(at, address, bytes, byte_count > 4 ? 4 : byte_count));
        return;
    }
    if (!layout.source) {
        at = put_address(at, address);
        if (byte_count > 0) {
            at = put_bytes_and_characters(at, layout, bytes, byte_count > 4 ? 4 : byte_count);
        } else {
            at = layout.tabs ? put_literal(at, "\t\t\t") : put_blanks(at, 14);
        }
    }
    out.commit(layout.tabs ? put_literal(at, "\t") : put_blanks(at, 10));
}

int write_mnemonic(LineBuffer& out, const LineLayout& layout, std::string_view stem,
                   char width_letter)
{
    out.put(stem);
    int length = static_cast<int>(stem.size());
    char* at = out.reserve(kMaxPadding + 1);
    if (width_letter != 0) {
        *at++ = width_letter;
        ++length;
    }
    out.commit(put_mnemonic_padding(at, layout, length));
    return length > 8 ? length : 8;
}

void write_comment_then_end(LineBuffer& out, const LineLayout& layout, int width,
                            std::string_view comment)
{
    char* at = out.reserve(kMaxPadding + 2);
    if (layout.tabs) {
        // Fills up to column 32 at tab stops of 8: width 15 needs 4 - 1 = 3 tabs, width 31 needs
        // one. Wider text gets the "; " directly after it.
        if (width <= 31) {
            at = put_tabs(at, 4 - width / 8);
        }
    } else if (width <= 30) {
        at = put_blanks(at, 30 - width);
    }
    out.commit(put_literal(at, "; "));
    out.put_text(comment);
    out.put_line_end();
}

bool write_list_line(const ListLine& line, const LabelStore& labels, const LineLayout& layout,
                     std::string& text)
{
    LineBuffer out(text);
    const bool labelled = write_list_line(line, labels, layout, out);
    // Needed before returning, because LineBuffer does not flush itself when destroyed.
    out.flush();
    return labelled;
}

bool write_list_line(const ListLine& line, const LabelStore& labels, const LineLayout& layout,
                     LineBuffer& out)
{
    const bool labelled = !line.label.empty();
    if (labelled) {
        const LabelEntry* label = label_named(labels, line.label);
        // A name that is not in the label list still gets its label line, just without a comment.
        write_label_line(out, layout, line.address, line.label,
                         label != nullptr ? label->comment() : std::string_view());
    }
    write_line_head(out, layout, line.address, line.bytes, line.byte_count);
    int width = write_mnemonic(out, layout, line.mnemonic);
    for (const std::string& operand : line.operand) {
        // The first empty operand ends the list, so operands must be filled from the front.
        if (operand.empty()) {
            break;
        }
        out.put_text(operand);
        width += static_cast<int>(operand.size());
    }
    write_comment_and_end(out, layout, width, line.comment);
    return labelled;
}
