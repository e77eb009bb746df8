/*
 * Turns one step of the final pass into output lines: depending on its kind, an instruction's
 * text, a DB line of its bytes, a bare address or nothing. The parts are appended to one buffer,
 * so a label line must go out before the line head, and the head before mnemonic, operands and
 * comment. Naming a reference both leaves a comment in the shared LabelNames and marks the label
 * used, so some lookups run although no name is printed.
 */
#include "disasm/instruction_line.h"

#include "disasm/line_writer.h"

namespace {

// The label line of the step's address, when a label is there.
bool write_own_label(const Step& step, LabelNames& names, const LineLayout& layout,
                     LineBuffer& out)
{
    if (!names.label_at(step.at.address, names.label)) {
        return false;
    }
    names.label_comment.clear();
    names.comment_of(names.label, names.label_comment);
    write_label_line(out, layout, step.at.address, names.label, names.label_comment);
    return true;
}

// A DB line of the first count bytes, shown as `shown` bytes of the line.
void write_byte_line(const Step& step, unsigned count, const std::string& comment,
                     const LineLayout& layout, LineBuffer& out)
{
    write_line_head(out, layout, step.at.address, step.bytes, step.shown);
    int width = write_mnemonic(out, layout, "DB");
    const size_t operands_start = out.count();
    // Room for four bytes: 4 characters for the first and 5 for each further one, 4 + 3 * 5 = 19
    // at most. count must be 1 to 4, as the first byte is written without a test.
    char* at = out.reserve(4 * 5);
    at = write_hex2(put_literal(at, "&H"), step.bytes[0]);
    for (unsigned i = 1; i < count; ++i) {
        at = write_hex2(put_literal(at, ",&H"), step.bytes[i]);
    }
    out.commit(at);
    width += static_cast<int>(out.count() - operands_start);
    write_comment_and_end(out, layout, width, comment);
}

// The comment that the instruction's references give, every label they
// name marked used.
void name_references(const Instruction& instruction, LabelNames& names)
{
    // Cleared first because a reference that finds no name leaves the comment alone, and an
    // earlier line's comment would show here. With several named references the last one wins.
    names.comment.clear();
    for (unsigned i = 0; i < instruction.reference_count; ++i) {
        name_reference(instruction.references[i], names);
    }
}

void write_address_line(const Step& step, const LineLayout& layout, LineBuffer& out)
{
    write_line_head(out, layout, step.at.address, step.bytes, 0);
    const int width = write_mnemonic(out, layout, "");
    write_comment_and_end(out, layout, width, "");
}

// The instruction as its line shows it, the columns closed up: the
// mnemonic, one blank and the operands, without the comment.
std::string instruction_text_of(const Instruction& instruction, LabelNames& names,
                                const LineLayout& layout)
{
    LineLayout plain;
    plain.source = true;
    // Blanks, not tabs, because the searches below split the line at ' '.
    plain.tabs = false;
    plain.named_registers = layout.named_registers;
    std::string text;
    LineBuffer out(text);
    format_instruction(instruction, names, plain, out);
    // The text reaches the string only with the flush, so the view is taken after it.
    out.flush();
    const std::string_view line(text);
    const size_t mnemonic = line.find_first_not_of(' ');
    const size_t padding = line.find(' ', mnemonic);
    const size_t operands = line.find_first_not_of(' ', padding);
    std::string closed(line.substr(mnemonic, padding - mnemonic));
    if (operands != std::string_view::npos) {
        std::string_view rest = line.substr(operands);
        // Cuts off the comment or the line end. Without operands the rest starts at the CR and
        // becomes empty, so the mnemonic is returned alone; the blank inside ",JR " stays.
        rest = rest.substr(0, rest.find_first_of(";\r"));
        while (!rest.empty() && rest.back() == ' ') {
            rest.remove_suffix(1);
        }
        if (!rest.empty()) {
            closed += ' ';
            closed += rest;
        }
    }
    return closed;
}

}  // namespace

bool write_step_as_bytes(const Step& step, LabelNames& names, const LineLayout& layout,
                         LineBuffer& out)
{
    const bool labelled = write_own_label(step, names, layout, out);
    const std::string comment = instruction_text_of(step.instruction, names, layout);
    write_byte_line(step, step.shown, comment, layout, out);
    return labelled;
}

bool write_step_lines(const Step& step, LabelNames& names, const LineLayout& layout,
                      LineBuffer& out)
{
    switch (step.kind) {
    case StepKind::Instruction: {
        const bool labelled = write_own_label(step, names, layout, out);
        if (step.kept != 0) {
            name_references(step.instruction, names);
            write_byte_line(step, step.kept, names.comment, layout, out);
        } else {
            write_line_head(out, layout, step.at.address, step.bytes, step.shown);
            format_instruction(step.instruction, names, layout, out);
        }
        return labelled;
    }
    case StepKind::CutPiece: {
        if (!step.word_area) {
            return false;
        }
        const bool labelled = write_own_label(step, names, layout, out);
        write_byte_line(step, step.shown, std::string(), layout, out);
        return labelled;
    }
    case StepKind::Stop:
        // No label line or instruction text follows here; the lookups run for their marking of
        // labels as used.
        if (step.stop == StopReason::UndefinedInstruction) {
            names.label_at(step.at.address, names.label);
            name_references(step.instruction, names);
        }
        if (step.stop != StopReason::ImageEnd) {
            write_address_line(step, layout, out);
        }
        return false;
    case StepKind::DataPiece:
        return false;
    }
    return false;
}

