#include "disasm/opcode_map.h"

#include <array>

#include "disasm/name_table.h"
#include "disasm/number_text.h"

namespace {

// Instruction families by first byte; each is decoded by one case below.
enum class Family : uint8_t {
    Unassigned,
    Arithmetic,            // ADC .. XR with a register pair, W/M forms with a count
    ArithmeticImmediate,   // ADC .. XR with an 8-bit immediate
    BcdBlock,              // ADBCM, SBBCM, ADBM, SBBM with a register pair
    BcdBlockImmediate,     // ADBM, SBBM with a 5-bit immediate
    StoreLoadIndirect,     // ST, LD through a register
    StoreLoadLcd,          // STL, LDL
    StoreLcdImmediate,     // 0x52
    LoadLcdRegister,       // 0x53
    PortOutput,            // PPO, PFL, GPO, GFL
    PortOutputImmediate,   // 0x54
    SpecificRegister,      // PSR, GSR
    SpecificRegisterSet,   // 0x55
    StatusRegister,        // PST, GST from a register
    StatusImmediate,       // 0x56, 0x57
    StatusGet,             // 0x5E, 0x5F
    Rotate,                // ROD, ROU, BID, BIU
    Digit,                 // DID, DIU, BYD, BYU
    DigitByte,             // 0x5A
    Compare,               // CMP, INV
    CompareByte,           // 0x5B
    IndexedTransfer,       // ST, STI, STD, LD, LDI, LDD through (IX/IZ +- register)
    IndexedTransferImmediate,
    IndexedArithmetic,     // ADC, SBC, AD, SB on (IX/IZ +- register)
    IndexedArithmeticImmediate,
    PushPop,               // PHS, PHU, PPS, PPU
    StoreImmediate,        // 0x50
    StoreImmediateDirect,  // 0x51
    StoreWordImmediate,    // 0xD0
    LoadWordImmediate,     // 0xD1
    WideRegister,          // PRE, GRE from a register
    WideRegisterImmediate, // 0xD6, 0xD7
    Jump,                  // 0x30-0x37
    Call,                  // 0x70-0x77
    RelativeJump,          // 0xB0-0xB7
    JumpRegister,          // 0xDE
    JumpIndirect,          // 0xDF
    Return,                // 0xF0-0xF7
    Single,                // 0xF8-0xFF
    BlockTransfer,         // BUPS, BDNS, SUP, SDN, BUP, BDN
};

struct FamilyRange {
    uint8_t first;
    uint8_t last;
    Family family;
};

constexpr FamilyRange family_ranges[] = {
    {0x00, 0x0F, Family::Arithmetic},
    {0x80, 0x8F, Family::Arithmetic},
    {0xC2, 0xC7, Family::Arithmetic},
    {0xCC, 0xCF, Family::Arithmetic},
    {0x40, 0x4F, Family::ArithmeticImmediate},
    {0xC0, 0xC1, Family::BcdBlock},
    {0xC8, 0xC9, Family::BcdBlock},
    {0xCA, 0xCB, Family::BcdBlockImmediate},
    {0x10, 0x11, Family::StoreLoadIndirect},
    {0x90, 0x91, Family::StoreLoadIndirect},
    {0x12, 0x13, Family::StoreLoadLcd},
    {0x92, 0x93, Family::StoreLoadLcd},
    {0xD2, 0xD3, Family::StoreLoadLcd},
    {0x52, 0x52, Family::StoreLcdImmediate},
    {0x53, 0x53, Family::LoadLcdRegister},
    {0x14, 0x14, Family::PortOutput},
    {0x1C, 0x1C, Family::PortOutput},
    {0x94, 0x94, Family::PortOutput},
    {0x9C, 0x9C, Family::PortOutput},
    {0xD4, 0xD4, Family::PortOutput},
    {0x54, 0x54, Family::PortOutputImmediate},
    {0x15, 0x15, Family::SpecificRegister},
    {0x1D, 0x1D, Family::SpecificRegister},
    {0x95, 0x95, Family::SpecificRegister},
    {0x9D, 0x9D, Family::SpecificRegister},
    {0xD5, 0xD5, Family::SpecificRegister},
    {0x55, 0x55, Family::SpecificRegisterSet},
    {0x16, 0x17, Family::StatusRegister},
    {0x1E, 0x1F, Family::StatusRegister},
    {0x56, 0x57, Family::StatusImmediate},
    {0x5E, 0x5F, Family::StatusGet},
    {0x18, 0x19, Family::Rotate},
    {0x98, 0x99, Family::Rotate},
    {0x1A, 0x1A, Family::Digit},
    {0x9A, 0x9A, Family::Digit},
    {0xDA, 0xDA, Family::Digit},
    {0x5A, 0x5A, Family::DigitByte},
    {0x1B, 0x1B, Family::Compare},
    {0x9B, 0x9B, Family::Compare},
    {0xDB, 0xDB, Family::Compare},
    {0x5B, 0x5B, Family::CompareByte},
    {0x20, 0x25, Family::IndexedTransfer},
    {0x28, 0x2D, Family::IndexedTransfer},
    {0xA0, 0xA5, Family::IndexedTransfer},
    {0xA8, 0xAD, Family::IndexedTransfer},
    {0xE0, 0xE5, Family::IndexedTransfer},
    {0xE8, 0xED, Family::IndexedTransfer},
    {0x60, 0x65, Family::IndexedTransferImmediate},
    {0x68, 0x6D, Family::IndexedTransferImmediate},
    {0x38, 0x3F, Family::IndexedArithmetic},
    {0xB8, 0xBF, Family::IndexedArithmetic},
    {0x78, 0x7F, Family::IndexedArithmeticImmediate},
    {0x26, 0x27, Family::PushPop},
    {0x2E, 0x2F, Family::PushPop},
    {0x66, 0x67, Family::PushPop},
    {0x6E, 0x6F, Family::PushPop},
    {0xA6, 0xA7, Family::PushPop},
    {0xAE, 0xAF, Family::PushPop},
    {0xE6, 0xE7, Family::PushPop},
    {0xEE, 0xEF, Family::PushPop},
    {0x50, 0x50, Family::StoreImmediate},
    {0x51, 0x51, Family::StoreImmediateDirect},
    {0xD0, 0xD0, Family::StoreWordImmediate},
    {0xD1, 0xD1, Family::LoadWordImmediate},
    {0x96, 0x97, Family::WideRegister},
    {0x9E, 0x9F, Family::WideRegister},
    {0xD6, 0xD7, Family::WideRegisterImmediate},
    {0x30, 0x37, Family::Jump},
    {0x70, 0x77, Family::Call},
    {0xB0, 0xB7, Family::RelativeJump},
    {0xDE, 0xDE, Family::JumpRegister},
    {0xDF, 0xDF, Family::JumpIndirect},
    {0xF0, 0xF7, Family::Return},
    {0xF8, 0xFF, Family::Single},
    {0x58, 0x59, Family::BlockTransfer},
    {0x5C, 0x5D, Family::BlockTransfer},
    {0xD8, 0xD9, Family::BlockTransfer},
    {0xDC, 0xDD, Family::BlockTransfer},
};

constexpr std::array<Family, 256> build_family_table()
{
    std::array<Family, 256> table{};
    for (const FamilyRange& range : family_ranges)
        for (unsigned b0 = range.first; b0 <= range.last; ++b0)
            table[b0] = range.family;
    return table;
}

constexpr std::array<Family, 256> family_table = build_family_table();

// Every first byte belongs to exactly one family.
constexpr bool every_byte_once()
{
    std::array<int, 256> hits{};
    for (const FamilyRange& range : family_ranges)
        for (unsigned b0 = range.first; b0 <= range.last; ++b0)
            ++hits[b0];
    for (int count : hits)
        if (count != 1)
            return false;
    return true;
}
static_assert(every_byte_once());

// The pieces that the families build their texts from.
struct Pieces {
    unsigned k;          // bits 5 and 6 of b1
    bool j;              // bit 7 of b1
    unsigned m;          // bits 5 to 7 of b2
    std::string r1;      // "$n" from bits 0 to 4 of b1
    std::string r2;      // "$n" from bits 0 to 4 of b2
    std::string n1;      // b1 in decimal
    std::string n2;      // b2 in decimal
    std::string count;   // m + 1 in decimal
    std::string im;      // b3:b2 in hexadecimal, or b2 in decimal when b3 is 0
    uint16_t v;          // b3:b2
    uint16_t t;          // absolute jump target
    const char* width;   // "", "W" or "M"
    const char* q;       // "X" or "Z"
    const char* sign;    // "+" or "-"
    const char* pg;      // "P" or "G"
    unsigned condition;  // 0 to 6 name a condition, 7 none
    const char* sr;      // the specific register for k < 3, else ""
};

// "$" and the register number.
std::string register_text(unsigned number)
{
    std::string text(1, '$');
    append_decimal(text, number);
    return text;
}

Pieces make_pieces(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, bool named_specific_registers,
                   bool in_word_area)
{
    Pieces p;
    p.k = (b1 >> 5) & 3;
    p.j = (b1 & 0x80) != 0;
    p.m = b2 >> 5;
    p.r1 = register_text(b1 & 0x1F);
    p.r2 = register_text(b2 & 0x1F);
    p.n1 = decimal_text(b1);
    p.n2 = decimal_text(b2);
    p.count = decimal_text(p.m + 1);
    p.v = static_cast<uint16_t>(b3 * 256 + b2);
    p.im = b3 != 0 ? hex_text("&H", p.v, 4) : p.n2;
    p.t = static_cast<uint16_t>(b1 + 256 * (in_word_area ? b3 : b2));
    if (b0 < 0x80)
        p.width = "";
    else if (b0 < 0xC0 || b0 == 0xD0 || b0 == 0xD1)
        p.width = "W";
    else
        p.width = "M";
    p.q = (b0 & 1) ? "Z" : "X";
    p.sign = p.j ? "-" : "+";
    p.pg = (b0 & 0x0F) <= 8 ? "P" : "G";
    p.condition = b0 & 7;
    p.sr = p.k < 3 ? name_of(named_specific_registers ? specific_names : specific_numbers, p.k) : "";
    return p;
}

// The parts one after the other, built in one string.
template <typename... Parts>
std::string join(const Parts&... parts)
{
    std::string text;
    (text.append(parts), ...);
    return text;
}

// The second register: a specific register by k, or R2 when k is 3.
const char* second_register(const Pieces& p)
{
    return p.k == 3 ? p.r2.c_str() : p.sr;
}

// 0x50, 0x51 and 0xD0 name their register through b1 alone.
const char* first_or_specific(const Pieces& p)
{
    return p.k == 3 ? p.r1.c_str() : p.sr;
}

void add_operand(DecodedInstruction& d, std::string text)
{
    d.operands[d.operand_count++] = std::move(text);
}

void add_condition(DecodedInstruction& d, const Pieces& p, const char* separator)
{
    if (p.condition != 7)
        add_operand(d, join(name_of(condition_names, p.condition), separator));
}

}  // namespace

DecodedInstruction decode_instruction(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3,
                                      bool named_specific_registers, bool in_word_area)
{
    const Pieces p = make_pieces(b0, b1, b2, b3, named_specific_registers, in_word_area);
    const bool odd = (b0 & 1) != 0;
    DecodedInstruction d;

    switch (family_table[b0]) {
    case Family::Arithmetic:
        d.mnemonic = join(name_of(adc_names, b0 & 15), p.width);
        add_operand(d, p.r1);
        add_operand(d, join(",", second_register(p)));
        if (b0 >= 0xC2)
            add_operand(d, join(",", p.count));
        d.length = (p.k == 3 || b0 >= 0xC0) ? 3 : 2;
        d.accepts_jr_suffix = true;
        break;
    case Family::ArithmeticImmediate:
        d.mnemonic = name_of(adc_names, b0 & 15);
        add_operand(d, p.r1);
        add_operand(d, join(",", p.n2));
        d.length = 3;
        d.accepts_jr_suffix = true;
        break;
    case Family::BcdBlock:
        d.mnemonic = name_of(adbcm_names, ((b0 & 8) ? 2 : 0) + (b0 & 1));
        add_operand(d, p.r1);
        add_operand(d, join(",", second_register(p)));
        add_operand(d, join(",", p.count));
        d.length = 3;
        d.accepts_jr_suffix = true;
        break;
    case Family::BcdBlockImmediate:
        d.mnemonic = join(name_of(adc_names, b0 & 15), "M");
        add_operand(d, p.r1);
        add_operand(d, hex_text(",&H", b2 & 0x1F, 2));
        add_operand(d, join(",", p.count));
        d.length = 3;
        d.accepts_jr_suffix = true;
        break;
    case Family::StoreLoadIndirect:
        d.mnemonic = join(odd ? "LD" : "ST", p.width);
        add_operand(d, p.r1);
        add_operand(d, join(",(", second_register(p), ")"));
        d.length = p.k == 3 ? 3 : 2;
        d.accepts_jr_suffix = true;
        break;
    case Family::StoreLoadLcd:
        d.mnemonic = join(odd ? "LDL" : "STL", p.width);
        add_operand(d, p.r1);
        d.length = 2;
        if (b0 >= 0xD2) {
            add_operand(d, join(",", p.count));
            d.length = 3;
        }
        d.accepts_jr_suffix = true;
        break;
    case Family::StoreLcdImmediate:
        d.mnemonic = "STL";
        add_operand(d, hex_text("&H", b1, 1));
        d.length = 2;
        break;
    case Family::LoadLcdRegister:
        d.mnemonic = "LDL";
        add_operand(d, p.r1);
        d.length = 2;
        break;
    case Family::PortOutput:
        d.mnemonic = join(p.pg, name_of(po_names, p.k), p.width);
        add_operand(d, p.r1);
        d.length = 2;
        if (b0 == 0xD4) {
            add_operand(d, join(",", p.count));
            d.length = 3;
        }
        d.accepts_jr_suffix = true;
        break;
    case Family::PortOutputImmediate:
        d.mnemonic = join("P", name_of(po_names, p.k));
        add_operand(d, hex_text("&H", b2, 1));
        d.length = 3;
        break;
    case Family::SpecificRegister:
        d.mnemonic = join(p.pg, "SR", p.width);
        add_operand(d, name_of(sx_names, p.k));
        add_operand(d, join(",", p.r1));
        d.length = 2;
        if (b0 == 0xD5) {
            add_operand(d, join(",", p.count));
            d.length = 3;
        }
        d.accepts_jr_suffix = true;
        break;
    case Family::SpecificRegisterSet:
        d.mnemonic = "PSR";
        add_operand(d, name_of(sx_names, p.k));
        add_operand(d, join(",", decimal_text(b1 & 0x1F)));
        d.length = 2;
        break;
    case Family::StatusRegister:
        d.mnemonic = join(p.pg, "ST");
        add_operand(d, name_of(odd ? ia_names : pe_names, p.k));
        add_operand(d, join(",", p.r1));
        d.length = 2;
        d.accepts_jr_suffix = true;
        break;
    case Family::StatusImmediate:
        d.mnemonic = "PST";
        add_operand(d, name_of(odd ? ia_names : pe_names, p.k));
        add_operand(d, hex_text(",&H", b2, 1));
        d.length = 3;
        break;
    case Family::StatusGet:
        d.mnemonic = "GST";
        add_operand(d, name_of(odd ? ia_names : pe_names, p.k));
        add_operand(d, join(",", p.r1));
        d.length = 2;
        break;
    case Family::Rotate:
        d.mnemonic = join(name_of(rod_names, p.k), p.width);
        add_operand(d, p.r1);
        d.length = 2;
        d.accepts_jr_suffix = true;
        break;
    case Family::Digit:
    case Family::Compare:
        d.mnemonic = join(name_of(family_table[b0] == Family::Digit ? did_names : cmp_names, p.k), p.width);
        add_operand(d, p.r1);
        d.length = 2;
        if (b0 >= 0xD0) {
            add_operand(d, join(",", p.count));
            d.length = 3;
        }
        d.accepts_jr_suffix = true;
        break;
    case Family::DigitByte:
    case Family::CompareByte:
        d.mnemonic = name_of(b0 == 0x5A ? did_names : cmp_names, p.k);
        add_operand(d, p.r1);
        d.length = 2;
        break;
    case Family::IndexedTransfer:
        d.mnemonic = join(name_of(st_names, (b0 & 0x0E) >> 1), p.width);
        add_operand(d, p.r1);
        add_operand(d, join(",(I", p.q, p.sign, second_register(p), ")"));
        if (b0 >= 0xE0)
            add_operand(d, join(",", p.count));
        d.length = (p.k == 3 || b0 >= 0xE0) ? 3 : 2;
        break;
    case Family::IndexedTransferImmediate:
        d.mnemonic = name_of(st_names, (b0 & 0x0E) >> 1);
        add_operand(d, p.r1);
        add_operand(d, join(",(I", p.q, p.sign, p.n2, ")"));
        d.length = 3;
        break;
    case Family::IndexedArithmetic:
        d.mnemonic = join(name_of(index_adc_names, (b0 & 6) >> 1), p.width);
        add_operand(d, join("(I", p.q, p.sign, second_register(p), ")"));
        add_operand(d, join(",", p.r1));
        d.length = p.k == 3 ? 3 : 2;
        break;
    case Family::IndexedArithmeticImmediate:
        d.mnemonic = name_of(index_adc_names, (b0 & 6) >> 1);
        add_operand(d, join("(I", p.q, p.sign, p.n2, ")"));
        add_operand(d, join(",", p.r1));
        d.length = 3;
        break;
    case Family::PushPop:
        d.mnemonic = join("P", ((b0 & 8) ? "P" : "H"), (odd ? "U" : "S"), p.width);
        add_operand(d, p.r1);
        d.length = 2;
        if ((b0 & 0xF0) == 0x60) {
            add_operand(d, hex_text(",DB &H", b2, 2));
            d.length = 3;
        } else if ((b0 & 0xF0) == 0xE0) {
            add_operand(d, join(",", p.count));
            d.length = 3;
        }
        break;
    case Family::StoreImmediate:
        d.mnemonic = "ST";
        add_operand(d, join(p.n2, ","));
        add_operand(d, join("(", first_or_specific(p), ")"));
        d.length = 3;
        break;
    case Family::StoreImmediateDirect:
        d.mnemonic = "ST";
        add_operand(d, join(p.n2, ","));
        add_operand(d, first_or_specific(p));
        d.length = 3;
        break;
    case Family::StoreWordImmediate:
        d.mnemonic = "STW";
        add_operand(d, join(p.im, ","));
        add_operand(d, join("(", first_or_specific(p), ")"));
        d.length = 4;
        break;
    case Family::LoadWordImmediate:
        d.mnemonic = "LDW";
        add_operand(d, p.r1);
        d.length = 4;
        d.address_kind = AddressOperand::DataReference;
        d.target_kind = AutoLabelKind::Data;
        d.target = p.v;
        d.data_text = p.im;
        break;
    case Family::WideRegister:
        d.mnemonic = join(p.pg, "RE");
        add_operand(d, name_of(odd ? ss_names : ix_names, p.k));
        add_operand(d, join(",", p.r1));
        d.length = 2;
        d.accepts_jr_suffix = true;
        break;
    case Family::WideRegisterImmediate:
        d.mnemonic = "PRE";
        add_operand(d, name_of(odd ? ss_names : ix_names, p.k));
        d.length = 4;
        d.address_kind = AddressOperand::DataReference;
        d.target_kind = AutoLabelKind::Data;
        d.target = p.v;
        d.data_text = p.im;
        break;
    case Family::Jump:
    case Family::Call:
        d.mnemonic = family_table[b0] == Family::Jump ? "JP" : "CAL";
        add_condition(d, p, ",");
        d.length = 3;
        d.address_kind = AddressOperand::Branch;
        d.target_kind = family_table[b0] == Family::Jump ? AutoLabelKind::Jump : AutoLabelKind::Call;
        d.target = p.t;
        break;
    case Family::RelativeJump:
        d.mnemonic = "JR";
        add_condition(d, p, ",");
        d.length = 2;
        d.address_kind = AddressOperand::Relative;
        d.target_kind = AutoLabelKind::Jump;
        d.displacement = b1;
        d.displacement_position = 2;
        break;
    case Family::JumpRegister:
        d.mnemonic = "JP";
        add_operand(d, p.r1);
        d.length = 2;
        break;
    case Family::JumpIndirect:
        d.mnemonic = "JP";
        add_operand(d, join("(", p.r1, ")"));
        d.length = 2;
        break;
    case Family::Return:
        d.mnemonic = "RTN";
        add_condition(d, p, "");
        d.length = 1;
        break;
    case Family::Single:
        d.mnemonic = name_of(single_names, b0 & 7);
        d.length = 1;
        break;
    case Family::BlockTransfer:
        // 0x5x: BUPS, BDNS with a byte count, SUP, SDN with a byte;
        // 0xDx: BUP, BDN alone, SUP, SDN with a register.
        d.mnemonic = join((b0 & 4) ? "S" : "B", (odd ? "DN" : "UP"), (b0 < 0x5C ? "S" : " "));
        if (b0 < 0x80) {
            add_operand(d, p.n1);
            d.length = 2;
        } else if (b0 & 4) {
            add_operand(d, p.r1);
            d.length = 2;
        } else {
            d.length = 1;
        }
        break;
    case Family::Unassigned:
        break;
    }
    return d;
}
