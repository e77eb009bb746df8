#include "disasm/line_writer.h"

#include <string>

#include "disasm/number_text.h"
#include "formats/text_output.h"

namespace {

void add_blanks(std::string& text, int count)
{
    if (count > 0) {
        text.append(static_cast<size_t>(count), ' ');
    }
}

void add_hex_address(std::string& text, uint16_t address)
{
    append_hex(text, address, 4);
    text += ": ";
}

// Texts that come from the label list, the symbol file or the decoder go
// through the CR LF conversion; the writer's own fields never hold "\n".
void add_text(std::string& text, const std::string& part)
{
    append_text_raw(text, part);
}

// A byte shows as itself in the character column unless its high four bits
// are 0, 1, 8, 9, 0xE or 0xF (control codes and their shifted forms).
char shown_character(uint8_t byte)
{
    switch (byte >> 4) {
    case 0x0:
    case 0x1:
    case 0x8:
    case 0x9:
    case 0xE:
    case 0xF:
        return ' ';
    default:
        return static_cast<char>(byte);
    }
}

void add_label_line(RunContext& ctx, std::string& text)
{
    const ListLine& line = ctx.line;
    const bool tabs = ctx.options.tab_layout;

    if (!ctx.options.source_mode) {
        add_hex_address(text, line.address);
        if (tabs) {
            text += "\t\t\t";
        } else {
            add_blanks(text, 19);
        }
    }
    // The label and its colon.
    const int label_length = static_cast<int>(line.label.size()) + 1;
    add_text(text, line.label);
    text += ':';
    if (tabs) {
        if (label_length < 8) {
            text += '\t';
        }
    } else {
        add_blanks(text, 10 - label_length);
    }

    std::string comment;
    if (label_comment_of(ctx.labels, line.label, comment) == 0 && !comment.empty()) {
        if (tabs) {
            text += "\t\t\t\t";
        } else {
            add_blanks(text, label_length <= 10 ? 34 - label_length : 34);
        }
        text += "; ";
        add_text(text, comment);
    }
    text += "\r\n";
}

void add_bytes_and_characters(const ListLine& line, bool tabs, std::string& text)
{
    // Records never carry more than four bytes; a larger count is shown as four.
    const int count = line.byte_count > 4 ? 4 : line.byte_count;
    for (int position = 0; position < 4; ++position) {
        if (position < count) {
            append_hex(text, line.bytes[position], 2);
        } else if (!tabs) {
            text += "  ";
        }
    }
    text += tabs ? "\t" : "  ";
    text += '"';
    for (int position = 0; position < count; ++position) {
        text += shown_character(line.bytes[position]);
    }
    text += '"';
    if (tabs) {
        text += '\t';
    } else {
        add_blanks(text, 7 - count);
    }
}

void add_instruction_line(RunContext& ctx, std::string& text)
{
    const ListLine& line = ctx.line;
    const bool tabs = ctx.options.tab_layout;

    if (!ctx.options.source_mode) {
        add_hex_address(text, line.address);
        if (line.byte_count > 0) {
            add_bytes_and_characters(line, tabs, text);
        } else if (tabs) {
            text += "\t\t\t";
        } else {
            add_blanks(text, 14);
        }
    }
    if (tabs) {
        text += '\t';
    } else {
        add_blanks(text, 10);
    }

    const int mnemonic_length = static_cast<int>(line.mnemonic.size());
    add_text(text, line.mnemonic);
    if (tabs) {
        if (mnemonic_length < 8) {
            text += '\t';
        }
    } else {
        add_blanks(text, 8 - mnemonic_length);
    }

    // W: the columns taken from the mnemonic's start to the operands' end.
    int width = mnemonic_length > 8 ? mnemonic_length : 8;
    for (const std::string& operand : line.operand) {
        if (operand.empty()) {
            break;
        }
        add_text(text, operand);
        width += static_cast<int>(operand.size());
    }

    if (!line.comment.empty()) {
        if (tabs) {
            if (width <= 31) {
                text.append(static_cast<size_t>(4 - width / 8), '\t');
            }
        } else if (width <= 30) {
            add_blanks(text, 30 - width);
        }
        text += "; ";
        add_text(text, line.comment);
    }
    text += "\r\n";
}

}  // namespace

void write_line(RunContext& ctx)
{
    if (ctx.state.output == nullptr) {
        return;
    }
    // Written straight into the output text, already in CR LF form.
    std::string& text = *ctx.state.output;
    if (!ctx.line.label.empty()) {
        add_label_line(ctx, text);
        if (ctx.state.label_line_marks != nullptr) {
            (*ctx.state.label_line_marks)[ctx.line.address] = 1;
        }
    }
    add_instruction_line(ctx, text);
}
