#pragma once
// The columns of a listing or source body line, written into a LineBuffer:
// the label line above a labelled line, the address, bytes and character
// column, the mnemonic, and the comment after the operands. write_list_line
// lays out a whole ListLine record with them.
#include <cstdint>
#include <string>
#include <string_view>

#include "disasm/line_buffer.h"
#include "disasm/line_layout.h"
#include "disasm/list_line.h"
#include "symbols/labels.h"

// "label:" on a line of its own, with the label's comment when it has one,
// followed by its cross-references when the layout carries them.
void write_label_line(LineBuffer& out, const LineLayout& layout, uint16_t address,
                      std::string_view label, std::string_view comment);

// Everything before the mnemonic: in a listing the address, and for a line
// that shows bytes (byte_count 1 to 4; more are shown as four) the bytes and
// their characters. bytes holds four bytes whatever the count.
void write_line_head(LineBuffer& out, const LineLayout& layout, uint16_t address,
                     const uint8_t* bytes, int byte_count);

// After a mnemonic of `length` characters at out: the padding to the
// operand column (a tab, or blanks up to 8 characters; none after a long
// one). Needs kMaxPadding of room.
inline char* put_mnemonic_padding(char* out, const LineLayout& layout, int length)
{
    if (layout.tabs) {
        if (length < 8) {
            *out++ = '\t';
        }
        return out;
    }
    return put_blanks(out, 8 - length);
}

// The mnemonic column. Returns the width W that the operands add to.
int write_mnemonic(LineBuffer& out, const LineLayout& layout, std::string_view stem,
                   char width_letter = 0);

// The comment (when not empty) at its column after W columns of mnemonic and
// operands, and the line end.
void write_comment_and_end(LineBuffer& out, const LineLayout& layout, int width,
                           std::string_view comment);

// The record as one line, under its label line when it has a label (the
// label's comment taken from labels). True when a label line was written.
bool write_list_line(const ListLine& line, const LabelStore& labels, const LineLayout& layout,
                     std::string& out);
