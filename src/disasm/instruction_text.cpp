/*
 * Composes the text of a decoded instruction from its mnemonic, operands and references, and looks
 * up the label names for the addresses. format_instruction expects the line head to be in the
 * buffer already; it appends the mnemonic column and operands, then the references, then the
 * comment. The width counted along the way places that comment. name_reference hands its result
 * over through LabelNames, whose text holds only until the next lookup, so a name is written out
 * before the next reference is resolved.
 */
#include "disasm/instruction_text.h"

#include <array>
#include <cstring>
#include <string_view>

#include "disasm/line_writer.h"

namespace {

// The longest operand text: ",(IX+$SZ)," and the like.
constexpr size_t kOperandRoom = 32;

// Copies the whole fixed-size field but advances only by the name's length; the next part
// overwrites the surplus. The room at out must therefore hold the full field, not just the visible
// characters.
char* put_name(char* out, const ShortName& name)
{
    std::memcpy(out, name.text, sizeof name.text);
    return out + name.size;
}

// "$0" to "$31", the register texts of almost every line.
constexpr std::array<ShortName, 32> make_register_names()
{
    std::array<ShortName, 32> names{};
    for (unsigned number = 0; number < 32; ++number) {
        ShortName& name = names[number];
        name.text[0] = '$';
        if (number < 10) {
            name.text[1] = static_cast<char>('0' + number);
            name.size = 2;
        } else {
            name.text[1] = static_cast<char>('0' + number / 10);
            name.text[2] = static_cast<char>('0' + number % 10);
            name.size = 3;
        }
    }
    return names;
}

constexpr std::array<ShortName, 32> kRegisterNames = make_register_names();

// Writes the bare value and returns the new end. For Name and SpecificRegister the value must
// already be a valid row or index, since it is used without a test.
char* put_core(char* out, const Operand operand, bool named_registers)
{
    switch (operand.kind) {
    case OperandKind::Register:
        // Numbers from 32 up have no prepared text and are written digit by digit below.
        if (operand.value < kRegisterNames.size()) {
            return put_name(out, kRegisterNames[operand.value]);
        }
        *out++ = '$';
        return write_decimal(out, operand.value);
    case OperandKind::SpecificRegister:
        return put_name(out, kNameRows[name_row(named_registers ? specific_names : specific_numbers,
                                                operand.value)]);
    case OperandKind::Decimal:
        return write_decimal(out, operand.value);
    case OperandKind::Hex:
        return write_hex(put_literal(out, "&H"), operand.value, operand.digits);
    case OperandKind::Word:
        // 0x00FF comes out as 255, 0x0100 as &H0100.
        if (operand.value >= 0x100) {
            return write_hex4(put_literal(out, "&H"), operand.value);
        }
        return write_decimal(out, operand.value);
    case OperandKind::Name:
        return put_name(out, kNameRows[operand.value]);
    case OperandKind::DataByte:
        return write_hex2(put_literal(out, "DB &H"), static_cast<uint8_t>(operand.value));
    }
    return out;
}

// Wraps the value by its shape bits. For example, register 5 with kCommaBefore, kIndexed, kIndexZ
// and kIndexMinus gives ",(IZ-$5)". If kIndexed and kParentheses are both set, the indexed opening
// wins and a single ")" closes it.
char* put_operand(char* out, const Operand operand, bool named_registers)
{
    const uint8_t dress = operand.shape;
    if (dress & shape::kCommaBefore) {
        *out++ = ',';
    }
    const bool closes = (dress & (shape::kIndexed | shape::kParentheses)) != 0;
    if (dress & shape::kIndexed) {
        out = put_literal(out, "(I");
        *out++ = (dress & shape::kIndexZ) ? 'Z' : 'X';
        *out++ = (dress & shape::kIndexMinus) ? '-' : '+';
    } else if (closes) {
        *out++ = '(';
    }
    out = put_core(out, operand, named_registers);
    if (closes) {
        *out++ = ')';
    }
    if (dress & shape::kCommaAfter) {
        *out++ = ',';
    }
    return out;
}

void write_reference(LineBuffer& out, const Reference& reference, LabelNames& names)
{
    const bool named = name_reference(reference, names);
    char* at = out.reserve(kOperandRoom);
    if (reference.form == ReferenceForm::DataValue) {
        *at++ = ',';
    } else if (reference.form == ReferenceForm::RelativeSuffix) {
        at = put_literal(at, ",JR ");
    }
    if (named) {
        // The separator is committed before put(), which continues from the committed end and may
        // flush; otherwise it would be lost. A name can have any length, so it does not go into
        // the reserved room.
        out.commit(at);
        out.put(names.text);
    } else if (reference.form == ReferenceForm::DataValue) {
        // An unnamed data value follows the Word rule, so target 0x0041 shows as 65, while the
        // other forms show &H0041.
        out.commit(put_core(at, Operand{OperandKind::Word, 0, 0, reference.target}, false));
    } else {
        out.commit(write_hex4(put_literal(at, "&H"), reference.target));
    }
}

// The mnemonic column (the stem, the width letter and the padding) and
// the operands; returns the width W so far.
int write_mnemonic_and_operands(const Instruction& instruction, const LineLayout& layout,
                                LineBuffer& out)
{
    const unsigned operand_count = instruction.operand_count;
    const bool named_registers = layout.named_registers;
    // One reservation covers the column and the three operands an instruction can hold: 64 + 8 + 3
    // * 32 = 168 characters, well within the buffer's 512.
    char* const start = out.reserve(kMaxPadding + 8 + 3 * kOperandRoom);
    char* at = put_name(start, stem_name(instruction.mnemonic.stem));
    if (instruction.mnemonic.width != 0) {
        *at++ = instruction.mnemonic.width;
    }
    const int length = static_cast<int>(at - start);
    at = put_mnemonic_padding(at, layout, length);
    char* const operands = at;
    for (unsigned i = 0; i < operand_count; ++i) {
        at = put_operand(at, instruction.operands[i], named_registers);
    }
    out.commit(at);
    // The mnemonic column counts as at least 8 wide: 3 mnemonic characters and 7 operand
    // characters give 15.
    return (length > 8 ? length : 8) + static_cast<int>(at - operands);
}

}  // namespace

void write_operand(LineBuffer& out, const Operand& operand, const LineLayout& layout)
{
    out.commit(put_operand(out.reserve(kOperandRoom), operand, layout.named_registers));
}

LabelNames::LabelNames(LabelStore& store) : labels(store), comments_(store.entries.has_comments())
{
}

const LabelEntry* LabelNames::label_at(uint16_t address)
{
    return use_label_at(labels, address);
}

std::string_view LabelNames::comment_of(const LabelEntry& label) const
{
    return comments_ ? std::string_view(shown_comment(labels, label)) : std::string_view();
}

bool name_reference(const Reference& reference, LabelNames& names)
{
    // A label exactly at the target comes first, also inside a data area.
    if (const LabelEntry* label = names.label_at(reference.target)) {
        names.text = label->name;
        names.comment = names.comment_of(*label);
        return true;
    }
    // A branch target is never named from a data area.
    if (reference.form == ReferenceForm::Branch) {
        return false;
    }
    const LabelEntry* area_label = name_in_area(names.labels, reference.target, names.area_text);
    if (area_label == nullptr) {
        return false;
    }
    names.text = names.area_text;
    names.comment = names.comment_of(*area_label);
    return true;
}

void format_instruction(const Instruction& instruction, LabelNames& names,
                        const LineLayout& layout, LineBuffer& out)
{
    // A failed lookup leaves the comment untouched, so the previous line's comment has to be
    // dropped here.
    names.comment = {};
    int width = write_mnemonic_and_operands(instruction, layout, out);
    const unsigned reference_count = instruction.reference_count;
    if (reference_count != 0) {
        // count() includes flushed characters, so the difference stays right when the buffer
        // empties in between.
        const size_t references_start = out.count();
        for (unsigned i = 0; i < reference_count; ++i) {
            write_reference(out, instruction.references[i], names);
        }
        width += static_cast<int>(out.count() - references_start);
    }
    write_comment_and_end(out, layout, width, names.comment);
}
