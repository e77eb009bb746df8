#pragma once
// One decoded HD61700 instruction as plain data: its family, length,
// mnemonic, operands and the addresses it refers to, with no text. The
// instruction formatter turns it into text; the passes read its length and
// its references.
#include <cstddef>
#include <cstdint>

#include "disasm/name_table.h"
#include "symbols/labels.h"

// Instruction families by first byte; each has one decoder in the opcode map.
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

// Mnemonic stems that are no row of the name table. Stem numbers below
// kNameTableRows are name table rows; these follow them.
enum class LiteralStem : uint8_t {
    JP, CAL, JR, RTN, STL, LDL, STW, LDW,
    PSR, GSR, PST, GST, PRE, GRE,
    PHS, PHU, PPS, PPU,          // by (b0 & 8 ? 2 : 0) + (b0 & 1)
    BUPS, BDNS, BUP, BDN, SUP, SDN,  // BUP .. SDN end in one blank
    PPO, PPOQ, PFL, PFLQ,        // "P" and po_names by k
    GPO, GPOQ, GFL, GFLQ,        // "G" and po_names by k
    Count,
};

constexpr uint8_t literal_stem(LiteralStem stem)
{
    return static_cast<uint8_t>(kNameTableRows + static_cast<uint8_t>(stem));
}

constexpr uint8_t name_row(NameGroup group, unsigned index)
{
    return static_cast<uint8_t>(group.first_row + index);
}

struct Mnemonic {
    uint8_t stem = 0;  // a name table row, or literal_stem()
    char width = 0;    // 0, 'W' or 'M', written after the stem
};

inline constexpr ShortName kLiteralStems[] = {
    short_name("JP"),   short_name("CAL"),  short_name("JR"),   short_name("RTN"),
    short_name("STL"),  short_name("LDL"),  short_name("STW"),  short_name("LDW"),
    short_name("PSR"),  short_name("GSR"),  short_name("PST"),  short_name("GST"),
    short_name("PRE"),  short_name("GRE"),
    short_name("PHS"),  short_name("PHU"),  short_name("PPS"),  short_name("PPU"),
    short_name("BUPS"), short_name("BDNS"), short_name("BUP "), short_name("BDN "),
    short_name("SUP "), short_name("SDN "),
    short_name("PPO"),  short_name("PPO?"), short_name("PFL"),  short_name("PFL?"),
    short_name("GPO"),  short_name("GPO?"), short_name("GFL"),  short_name("GFL?"),
};

static_assert(sizeof(kLiteralStems) / sizeof(kLiteralStems[0]) ==
              static_cast<size_t>(LiteralStem::Count));

// The text of a stem; empty for a number past the literal stems.
inline const ShortName& stem_name(uint8_t stem)
{
    static constexpr ShortName kNone{};
    if (stem < kNameTableRows) {
        return kNameRows[stem];
    }
    const unsigned literal = stem - kNameTableRows;
    return literal < static_cast<unsigned>(LiteralStem::Count) ? kLiteralStems[literal] : kNone;
}

enum class OperandKind : uint8_t {
    Register,          // "$" and the number in value
    SpecificRegister,  // value 0 to 2: $31, $30, $0 (or $SX, $SY, $SZ with named registers)
    Decimal,           // value in decimal
    Hex,               // "&H" and value with at least `digits` digits
    Word,              // value as "&H" and four digits, or in decimal when below 256
    Name,              // the name table row in value
    DataByte,          // "DB &H" and value with two digits
};

// How an operand is dressed around its value.
namespace shape {
constexpr uint8_t kCommaBefore = 1;
constexpr uint8_t kCommaAfter = 2;
constexpr uint8_t kParentheses = 4;
constexpr uint8_t kIndexed = 8;  // "(I" X or Z, + or -, the value, ")"
constexpr uint8_t kIndexZ = 16;
constexpr uint8_t kIndexMinus = 32;
}  // namespace shape

struct Operand {
    OperandKind kind = OperandKind::Register;
    uint8_t shape = 0;
    uint8_t digits = 0;  // Hex: the fewest digits
    uint16_t value = 0;
};

// How a reference's target is shown when no label names it, and what
// comes before it.
enum class ReferenceForm : uint8_t {
    Branch,          // a label name, or "&H" and four digits; never label+offset
    DataValue,       // "," and a label, a name inside a data area, or the Word text of the value
    RelativeSuffix,  // ",JR " and a label, a name inside a data area, or "&H" and four digits
};

struct Reference {
    AutoLabelKind kind = AutoLabelKind::Jump;
    ReferenceForm form = ReferenceForm::Branch;
    uint16_t target = 0;
};

struct Instruction {
    Family family = Family::Unassigned;
    Mnemonic mnemonic;
    uint8_t length = 0;  // bytes, the ",JR" displacement included
    uint8_t operand_count = 0;
    uint8_t reference_count = 0;
    Operand operands[3];
    Reference references[2];  // shown after the operands, in this order
};

// Where the bytes stand: the address of the first byte, and whether it lies
// in the word-wide area (which changes absolute and relative targets).
struct DecodeMode {
    uint16_t address = 0;
    bool word_area = false;
};
