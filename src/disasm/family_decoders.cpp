/*
 * Turns the bit fields of one instruction into a mnemonic, operands, address references and a base
 * length, with one small function per family behind a single switch. The helpers at the top append
 * to the instruction, so the order of calls inside a family is the order of its operands. The same
 * switch runs at build time for each first byte, to fill a table of lengths and flow facts, and at
 * run time for real instructions, so the two cannot drift apart. That is why the family functions
 * are constexpr and work only on their arguments and constant tables.
 */
#include "disasm/family_decoders.h"

#include <array>

#include "disasm/family_table.h"

namespace {

using namespace shape;

// The value is narrowed to 16 bits. Dress holds shape flags that can be combined with |, and 0
// leaves the operand bare.
constexpr Operand make(OperandKind kind, unsigned value, uint8_t dress = 0, uint8_t digits = 0)
{
    return Operand{kind, dress, digits, static_cast<uint16_t>(value)};
}

// "$n" from bits 0 to 4 of b1.
constexpr Operand r1(const Fields& f, uint8_t dress = 0)
{
    return make(OperandKind::Register, f.b1 & 0x1F, dress);
}

// The second register: a specific register by k, or bits 0 to 4 of b2 when
// k is 3.
constexpr Operand second_register(const Fields& f, uint8_t dress)
{
    // With k below 3 the register costs no extra byte, so callers are a byte shorter then, unless
    // something else fills b2.
    return f.k == 3 ? make(OperandKind::Register, f.b2 & 0x1F, dress)
                    : make(OperandKind::SpecificRegister, f.k, dress);
}

// 0x50, 0x51 and 0xD0 name their register through b1 alone.
constexpr Operand first_or_specific(const Fields& f, uint8_t dress)
{
    // The immediate occupies b2, and for 0xD0 also b3, so with k at 3 the register has to come
    // from b1.
    return f.k == 3 ? r1(f, dress) : make(OperandKind::SpecificRegister, f.k, dress);
}

// The count m + 1, after a comma.
constexpr Operand count(const Fields& f)
{
    // m is 0 to 7, so the count is 1 to 8. It shares b2 with the register bits: b2 = 0x65 has m =
    // 3 and register 5, which gives a count of 4.
    return make(OperandKind::Decimal, f.m + 1, kCommaBefore);
}

// "(IX" or "(IZ" by b0, "+" or "-" by j, inner, ")".
constexpr Operand indexed(const Fields& f, Operand inner, uint8_t dress)
{
    // The shape is overwritten, not extended, so flags already on inner are lost. Callers build
    // inner without any and pass the outer comma through dress.
    inner.shape = static_cast<uint8_t>(dress | kIndexed | ((f.b0 & 1) ? kIndexZ : 0) |
                                       (f.j ? kIndexMinus : 0));
    return inner;
}

// The operand's value is the row that name_row gives for the index within its group, not the index
// itself.
constexpr Operand name(NameGroup group, unsigned index, uint8_t dress = 0)
{
    return make(OperandKind::Name, name_row(group, index), dress);
}

// Appends without a bounds check, so operand_count must be 0 on a fresh instruction. No family
// below adds more than three operands.
constexpr void add(Instruction& d, Operand operand)
{
    d.operands[d.operand_count++] = operand;
}

// Words that may be addresses go into this list, separate from the operands and with its own
// count. No family adds more than one.
constexpr void refer(Instruction& d, AutoLabelKind kind, ReferenceForm form, uint16_t target)
{
    d.references[d.reference_count++] = Reference{kind, form, target};
}

// Families that call this without a width ignore f.width.
constexpr void set_mnemonic(Instruction& d, uint8_t stem, char width = 0)
{
    d.mnemonic = Mnemonic{stem, width};
}

constexpr bool odd(const Fields& f)
{
    return (f.b0 & 1) != 0;
}

// "P" families when the low four bits of b0 are at most 8, else "G".
constexpr bool g_form(const Fields& f)
{
    return (f.b0 & 0x0F) > 8;
}

// Low byte first: b2 = 0x34 and b3 = 0x12 give 0x1234.
constexpr uint16_t word_value(const Fields& f)
{
    return static_cast<uint16_t>(f.b3 * 256 + f.b2);
}

// A condition name before the target, unless the condition is 7 (none).
constexpr void add_condition(Instruction& d, const Fields& f, uint8_t dress)
{
    if ((f.b0 & 7) != 7) {
        add(d, name(condition_names, f.b0 & 7, dress));
    }
}

// A count operand and a third byte for the 0xDx forms of some families.
constexpr void count_from(Instruction& d, const Fields& f, uint8_t first_with_count)
{
    // One threshold is enough because the forms without a count have smaller first bytes: port
    // output takes two bytes for 0x14, 0x1C, 0x94 and 0x9C, and three for 0xD4.
    d.length = 2;
    if (f.b0 >= first_with_count) {
        add(d, count(f));
        d.length = 3;
    }
}

// b2 can hold the second register in its low five bits and the count in its top three, so a form
// with both still takes three bytes. 0x00 with k = 1 has length 2, with k = 3 length 3, and 0xC2
// has length 3 whatever k is.
constexpr void arithmetic(const Fields& f, Instruction& d)
{
    set_mnemonic(d, name_row(adc_names, f.b0 & 15), f.width);
    add(d, r1(f));
    add(d, second_register(f, kCommaBefore));
    if (f.b0 >= 0xC2) {
        add(d, count(f));
    }
    d.length = (f.k == 3 || f.b0 >= 0xC0) ? 3 : 2;
}

// All eight bits of b2 are the immediate, so k is not read and the length is fixed.
constexpr void arithmetic_immediate(const Fields& f, Instruction& d)
{
    set_mnemonic(d, name_row(adc_names, f.b0 & 15));
    add(d, r1(f));
    add(d, make(OperandKind::Decimal, f.b2, kCommaBefore));
    d.length = 3;
}

constexpr void bcd_block(const Fields& f, Instruction& d)
{
    // Bits 3 and 0 of b0 make the row: 0xC0, 0xC1, 0xC8 and 0xC9 give 0, 1, 2 and 3.
    set_mnemonic(d, name_row(adbcm_names, ((f.b0 & 8) ? 2 : 0) + (f.b0 & 1)));
    add(d, r1(f));
    add(d, second_register(f, kCommaBefore));
    add(d, count(f));
    d.length = 3;
}

// b2 is shared between the value, its low five bits (0 to 31), and the count, its top three. The
// 'M' is fixed here and does not come from f.width.
constexpr void bcd_block_immediate(const Fields& f, Instruction& d)
{
    set_mnemonic(d, name_row(adc_names, f.b0 & 15), 'M');
    add(d, r1(f));
    add(d, make(OperandKind::Hex, f.b2 & 0x1F, kCommaBefore, 2));
    add(d, count(f));
    d.length = 3;
}

constexpr void store_load_indirect(const Fields& f, Instruction& d)
{
    // Row 2 of adc_names also serves arithmetic when the low four bits of b0 are 2, so a change to
    // that row shows in both families.
    set_mnemonic(d, odd(f) ? name_row(adc_names, 2) : name_row(st_names, 0), f.width);
    add(d, r1(f));
    add(d, second_register(f, kCommaBefore | kParentheses));
    d.length = f.k == 3 ? 3 : 2;
}

constexpr void store_load_lcd(const Fields& f, Instruction& d)
{
    set_mnemonic(d, literal_stem(odd(f) ? LiteralStem::LDL : LiteralStem::STL), f.width);
    add(d, r1(f));
    count_from(d, f, 0xD2);
}

// The whole of b1 is the value, bit 7 included, which leaves no bit to ask for a ",JR" suffix.
constexpr void store_lcd_immediate(const Fields& f, Instruction& d)
{
    set_mnemonic(d, literal_stem(LiteralStem::STL));
    add(d, make(OperandKind::Hex, f.b1, 0, 1));
    d.length = 2;
}

constexpr void load_lcd_register(const Fields& f, Instruction& d)
{
    set_mnemonic(d, literal_stem(LiteralStem::LDL));
    add(d, r1(f));
    d.length = 2;
}

// Adds k to the first stem of its set, so the four stems from GPO on, and the four from PPO on,
// must stay adjacent and in the order of k.
constexpr uint8_t port_stem(const Fields& f, bool g)
{
    return static_cast<uint8_t>(literal_stem(g ? LiteralStem::GPO : LiteralStem::PPO) + f.k);
}

constexpr void port_output(const Fields& f, Instruction& d)
{
    set_mnemonic(d, port_stem(f, g_form(f)), f.width);
    add(d, r1(f));
    count_from(d, f, 0xD4);
}

// Only k is used from b1, to pick the stem; the value fills b2, hence three bytes.
constexpr void port_output_immediate(const Fields& f, Instruction& d)
{
    set_mnemonic(d, port_stem(f, false));
    add(d, make(OperandKind::Hex, f.b2, 0, 1));
    d.length = 3;
}

// k indexes a name here, so k = 3 does not ask for a third byte. Only the count of 0xD5 does.
constexpr void specific_register(const Fields& f, Instruction& d)
{
    set_mnemonic(d, literal_stem(g_form(f) ? LiteralStem::GSR : LiteralStem::PSR), f.width);
    add(d, name(sx_names, f.k));
    add(d, r1(f, kCommaBefore));
    count_from(d, f, 0xD5);
}

// Name and value share b1: 0x45 has k = 2 for the name and 5 in its low five bits for the value.
constexpr void specific_register_set(const Fields& f, Instruction& d)
{
    set_mnemonic(d, literal_stem(LiteralStem::PSR));
    add(d, name(sx_names, f.k));
    add(d, make(OperandKind::Decimal, f.b1 & 0x1F, kCommaBefore));
    d.length = 2;
}

// Bit 0 of b0 selects the group and k the name in it, so a pair of first bytes reaches eight
// names.
constexpr Operand status_name(const Fields& f)
{
    return name(odd(f) ? ia_names : pe_names, f.k);
}

constexpr void status_register(const Fields& f, Instruction& d)
{
    set_mnemonic(d, literal_stem(g_form(f) ? LiteralStem::GST : LiteralStem::PST));
    add(d, status_name(f));
    add(d, r1(f, kCommaBefore));
    d.length = 2;
}

constexpr void status_immediate(const Fields& f, Instruction& d)
{
    set_mnemonic(d, literal_stem(LiteralStem::PST));
    add(d, status_name(f));
    add(d, make(OperandKind::Hex, f.b2, kCommaBefore, 1));
    d.length = 3;
}

// Gives the same text as the GST form of status_register, but suffix_family leaves this family
// out, so bit 7 of b1 does not lengthen it.
constexpr void status_get(const Fields& f, Instruction& d)
{
    set_mnemonic(d, literal_stem(LiteralStem::GST));
    add(d, status_name(f));
    add(d, r1(f, kCommaBefore));
    d.length = 2;
}

constexpr void rotate(const Fields& f, Instruction& d)
{
    set_mnemonic(d, name_row(rod_names, f.k), f.width);
    add(d, r1(f));
    d.length = 2;
}

// 0xDA is the family's only first byte from 0xD0 up, so it alone gets a count and a third byte.
constexpr void digit(const Fields& f, Instruction& d)
{
    set_mnemonic(d, name_row(did_names, f.k), f.width);
    add(d, r1(f));
    count_from(d, f, 0xD0);
}

constexpr void compare(const Fields& f, Instruction& d)
{
    set_mnemonic(d, name_row(cmp_names, f.k), f.width);
    add(d, r1(f));
    count_from(d, f, 0xD0);
}

// Serves two families of one first byte each, so b0 itself picks the name group: 0x5A uses
// did_names and 0x5B cmp_names.
constexpr void digit_or_compare_byte(const Fields& f, Instruction& d)
{
    set_mnemonic(d, name_row(f.b0 == 0x5A ? did_names : cmp_names, f.k));
    add(d, r1(f));
    d.length = 2;
}

// Bits 1 to 3 of b0 give the row and bit 0 the index register: 0x2B gives row 5 with IZ. Rows 3
// and 7 do not arise, as those first bytes belong to push_pop.
constexpr void indexed_transfer(const Fields& f, Instruction& d)
{
    set_mnemonic(d, name_row(st_names, (f.b0 & 0x0E) >> 1), f.width);
    add(d, r1(f));
    add(d, indexed(f, second_register(f, 0), kCommaBefore));
    if (f.b0 >= 0xE0) {
        add(d, count(f));
    }
    d.length = (f.k == 3 || f.b0 >= 0xE0) ? 3 : 2;
}

// The offset is the full b2, 0 to 255, and its sign sits apart in j, so k plays no part.
constexpr void indexed_transfer_immediate(const Fields& f, Instruction& d)
{
    set_mnemonic(d, name_row(st_names, (f.b0 & 0x0E) >> 1));
    add(d, r1(f));
    add(d, indexed(f, make(OperandKind::Decimal, f.b2), kCommaBefore));
    d.length = 3;
}

// The indexed operand comes first here, the reverse of indexed_transfer. Bit 3 of b0 is set
// throughout the family and is masked out of the row: 0x3D gives row 2 with IZ.
constexpr void indexed_arithmetic(const Fields& f, Instruction& d)
{
    set_mnemonic(d, name_row(index_adc_names, (f.b0 & 6) >> 1), f.width);
    add(d, indexed(f, second_register(f, 0), 0));
    add(d, r1(f, kCommaBefore));
    d.length = f.k == 3 ? 3 : 2;
}

// For example 0x7A with j set and b2 = 10 takes row 1 and the operand (IX-10).
constexpr void indexed_arithmetic_immediate(const Fields& f, Instruction& d)
{
    set_mnemonic(d, name_row(index_adc_names, (f.b0 & 6) >> 1));
    add(d, indexed(f, make(OperandKind::Decimal, f.b2), 0));
    add(d, r1(f, kCommaBefore));
    d.length = 3;
}

constexpr void push_pop(const Fields& f, Instruction& d)
{
    // Bits 3 and 0 of b0 count from the PHS stem: 0x26, 0x27, 0x2E and 0x2F give 0, 1, 2 and 3.
    // The four stems must stay adjacent and in that order.
    const unsigned which = ((f.b0 & 8) ? 2 : 0) + (odd(f) ? 1 : 0);
    set_mnemonic(d, static_cast<uint8_t>(literal_stem(LiteralStem::PHS) + which), f.width);
    add(d, r1(f));
    d.length = 2;
    // The high half of b0 decides what b2 is: a data byte for 0x6x, a count for 0xEx, and not part
    // of the instruction for 0x2x and 0xAx.
    if ((f.b0 & 0xF0) == 0x60) {
        add(d, make(OperandKind::DataByte, f.b2, kCommaBefore));
        d.length = 3;
    } else if ((f.b0 & 0xF0) == 0xE0) {
        add(d, count(f));
        d.length = 3;
    }
}

// The value is written before its destination, so the comma hangs on the value and the register
// has none.
constexpr void store_immediate(const Fields& f, Instruction& d)
{
    set_mnemonic(d, name_row(st_names, 0));
    add(d, make(OperandKind::Decimal, f.b2, kCommaAfter));
    add(d, first_or_specific(f, kParentheses));
    d.length = 3;
}

constexpr void store_immediate_direct(const Fields& f, Instruction& d)
{
    set_mnemonic(d, name_row(st_names, 0));
    add(d, make(OperandKind::Decimal, f.b2, kCommaAfter));
    add(d, first_or_specific(f, 0));
    d.length = 3;
}

// The word stays a plain operand instead of a reference, so 0xD0 is not marked as referring to an
// address in the flow table.
constexpr void store_word_immediate(const Fields& f, Instruction& d)
{
    set_mnemonic(d, literal_stem(LiteralStem::STW));
    add(d, make(OperandKind::Word, word_value(f), kCommaAfter));
    add(d, first_or_specific(f, kParentheses));
    d.length = 4;
}

// Here the word is a data reference, which marks 0xD1 in the flow table. The register comes from
// b1 alone, so the length is 4 for any k.
constexpr void load_word_immediate(const Fields& f, Instruction& d)
{
    set_mnemonic(d, literal_stem(LiteralStem::LDW));
    add(d, r1(f));
    refer(d, AutoLabelKind::Data, ReferenceForm::DataValue, word_value(f));
    d.length = 4;
}

constexpr Operand wide_name(const Fields& f)
{
    return name(odd(f) ? ss_names : ix_names, f.k);
}

constexpr void wide_register(const Fields& f, Instruction& d)
{
    set_mnemonic(d, literal_stem(g_form(f) ? LiteralStem::GRE : LiteralStem::PRE));
    add(d, wide_name(f));
    add(d, r1(f, kCommaBefore));
    d.length = 2;
}

constexpr void wide_register_immediate(const Fields& f, Instruction& d)
{
    set_mnemonic(d, literal_stem(LiteralStem::PRE));
    add(d, wide_name(f));
    refer(d, AutoLabelKind::Data, ReferenceForm::DataValue, word_value(f));
    d.length = 4;
}

constexpr void jump_or_call(const Fields& f, Instruction& d)
{
    const bool jump = (f.b0 & 0xF0) == 0x30;
    set_mnemonic(d, literal_stem(jump ? LiteralStem::JP : LiteralStem::CAL));
    add_condition(d, f, kCommaAfter);
    // Bytes 0x37 0x34 0x12 jump to 0x1234. In the word-wide area the high byte is the fourth byte,
    // and b2 is passed over.
    const auto target = static_cast<uint16_t>(f.b1 + 256 * (f.word_area ? f.b3 : f.b2));
    refer(d, jump ? AutoLabelKind::Jump : AutoLabelKind::Call, ReferenceForm::Branch, target);
    // The length stays 3 even when b3 was read: in the word-wide area the decoder rounds a piece
    // longer than two bytes up to two words.
    d.length = 3;
}

// The displacement is the second byte, hence position 2. At address 0x1000 a displacement of 0x85
// means -5 and gives 0x0FFC; in the word-wide area the halved position gives 0x0FFB.
constexpr void relative_jump(const Fields& f, Instruction& d)
{
    set_mnemonic(d, literal_stem(LiteralStem::JR));
    add_condition(d, f, kCommaAfter);
    refer(d, AutoLabelKind::Jump, ReferenceForm::Branch,
          relative_target(f.address, f.word_area, f.b1, 2));
    d.length = 2;
}

constexpr void jump_register(const Fields& f, Instruction& d)
{
    set_mnemonic(d, literal_stem(LiteralStem::JP));
    add(d, r1(f));
    d.length = 2;
}

constexpr void jump_indirect(const Fields& f, Instruction& d)
{
    set_mnemonic(d, literal_stem(LiteralStem::JP));
    add(d, r1(f, kParentheses));
    d.length = 2;
}

// The condition carries no comma because no target follows it.
constexpr void return_(const Fields& f, Instruction& d)
{
    set_mnemonic(d, literal_stem(LiteralStem::RTN));
    add_condition(d, f, 0);
    d.length = 1;
}

constexpr void single(const Fields& f, Instruction& d)
{
    set_mnemonic(d, name_row(single_names, f.b0 & 7));
    d.length = 1;
}

// 0x5x: BUPS, BDNS with a byte count, SUP, SDN with a byte; 0xDx: BUP, BDN
// alone, SUP, SDN with a register.
constexpr void block_transfer(const Fields& f, Instruction& d)
{
    // Each branch below assigns the stem. The test against 0x5C has to come first, since 0x58 and
    // 0xD8 both have bit 2 clear and would otherwise end in the same branch.
    LiteralStem stem;
    if (f.b0 < 0x5C) {
        stem = odd(f) ? LiteralStem::BDNS : LiteralStem::BUPS;
    } else if (f.b0 & 4) {
        stem = odd(f) ? LiteralStem::SDN : LiteralStem::SUP;
    } else {
        stem = odd(f) ? LiteralStem::BDN : LiteralStem::BUP;
    }
    set_mnemonic(d, literal_stem(stem));
    if (f.b0 < 0x80) {
        add(d, make(OperandKind::Decimal, f.b1));
        d.length = 2;
    } else if (f.b0 & 4) {
        add(d, r1(f));
        d.length = 2;
    } else {
        d.length = 1;
    }
}

// A new family needs a case here, and one in suffix_family if it can take the suffix. Unassigned
// leaves the instruction as it came in.
constexpr void decode_family_at(Family family, const Fields& f, Instruction& d)
{
    switch (family) {
    case Family::Unassigned: break;
    case Family::Arithmetic: arithmetic(f, d); break;
    case Family::ArithmeticImmediate: arithmetic_immediate(f, d); break;
    case Family::BcdBlock: bcd_block(f, d); break;
    case Family::BcdBlockImmediate: bcd_block_immediate(f, d); break;
    case Family::StoreLoadIndirect: store_load_indirect(f, d); break;
    case Family::StoreLoadLcd: store_load_lcd(f, d); break;
    case Family::StoreLcdImmediate: store_lcd_immediate(f, d); break;
    case Family::LoadLcdRegister: load_lcd_register(f, d); break;
    case Family::PortOutput: port_output(f, d); break;
    case Family::PortOutputImmediate: port_output_immediate(f, d); break;
    case Family::SpecificRegister: specific_register(f, d); break;
    case Family::SpecificRegisterSet: specific_register_set(f, d); break;
    case Family::StatusRegister: status_register(f, d); break;
    case Family::StatusImmediate: status_immediate(f, d); break;
    case Family::StatusGet: status_get(f, d); break;
    case Family::Rotate: rotate(f, d); break;
    case Family::Digit: digit(f, d); break;
    case Family::DigitByte: digit_or_compare_byte(f, d); break;
    case Family::Compare: compare(f, d); break;
    case Family::CompareByte: digit_or_compare_byte(f, d); break;
    case Family::IndexedTransfer: indexed_transfer(f, d); break;
    case Family::IndexedTransferImmediate: indexed_transfer_immediate(f, d); break;
    case Family::IndexedArithmetic: indexed_arithmetic(f, d); break;
    case Family::IndexedArithmeticImmediate: indexed_arithmetic_immediate(f, d); break;
    case Family::PushPop: push_pop(f, d); break;
    case Family::StoreImmediate: store_immediate(f, d); break;
    case Family::StoreImmediateDirect: store_immediate_direct(f, d); break;
    case Family::StoreWordImmediate: store_word_immediate(f, d); break;
    case Family::LoadWordImmediate: load_word_immediate(f, d); break;
    case Family::WideRegister: wide_register(f, d); break;
    case Family::WideRegisterImmediate: wide_register_immediate(f, d); break;
    case Family::Jump:
    case Family::Call: jump_or_call(f, d); break;
    case Family::RelativeJump: relative_jump(f, d); break;
    case Family::JumpRegister: jump_register(f, d); break;
    case Family::JumpIndirect: jump_indirect(f, d); break;
    case Family::Return: return_(f, d); break;
    case Family::Single: single(f, d); break;
    case Family::BlockTransfer: block_transfer(f, d); break;
    }
}

// A family belongs here only if its operands leave bit 7 of b1 free. The indexed families use that
// bit as the sign, while relative jumps, absolute jumps and calls use all of b1 for the target.
constexpr bool suffix_family(Family family)
{
    switch (family) {
    case Family::Arithmetic:
    case Family::ArithmeticImmediate:
    case Family::BcdBlock:
    case Family::BcdBlockImmediate:
    case Family::StoreLoadIndirect:
    case Family::StoreLoadLcd:
    case Family::PortOutput:
    case Family::SpecificRegister:
    case Family::StatusRegister:
    case Family::Rotate:
    case Family::Digit:
    case Family::Compare:
    case Family::WideRegister:
        return true;
    default:
        return false;
    }
}

// Per first byte: the base length for the two readings of k, and what
// the family adds to the instruction's references. The decoders are run
// once for each first byte when the program is built.
constexpr std::array<FlowInfo, 256> build_flow_table()
{
    std::array<FlowInfo, 256> table{};
    // The counter is wider than a byte so that it can reach 256 and end the loop.
    for (unsigned b0 = 0; b0 < 256; ++b0) {
        FlowInfo& info = table[b0];
        const Family family = kFamilyTable[b0];
        for (unsigned k = 0; k < 4; ++k) {
            // Fields not set here stay 0, which is enough because lengths and the presence of a
            // reference depend on b0 and k alone.
            Fields f;
            f.b0 = static_cast<uint8_t>(b0);
            f.b1 = static_cast<uint8_t>(k << 5);
            f.k = k;
            Instruction d;
            decode_family_at(family, f, d);
            // k = 0, 1 and 2 write the same slot and the last one stays, so a family must give one
            // length for all three. For 0x00 the slots become 2 and 3.
            info.length[k == 3 ? 1 : 0] = d.length;
            info.refers = info.refers || d.reference_count != 0;
        }
        info.suffix = suffix_family(family);
    }
    return table;
}

// Being constexpr, the table is computed by the compiler, so anything a family function calls must
// be usable in a constant expression too.
constexpr std::array<FlowInfo, 256> kFlowTable = build_flow_table();

}  // namespace

// The fields must already be split out of the bytes, as k, j, m and width are not derived again
// here. Operands and references are appended to d, so it must arrive with both counts at 0.
void decode_family(Family family, const Fields& f, Instruction& d)
{
    decode_family_at(family, f, d);
}

bool takes_jr_suffix(Family family)
{
    return suffix_family(family);
}

// The reference is to a constant table that lives as long as the program, and a byte index cannot
// leave its 256 entries.
const FlowInfo& flow_info(uint8_t b0)
{
    return kFlowTable[b0];
}
