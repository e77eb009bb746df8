/*
 * Checks the instruction decoder against literal bytes with their expected texts, lengths and
 * targets. Most tests pass four bytes through decoded(), which runs decode and renders the
 * mnemonic and operands, and then compare the result with a table row. Branch targets and some
 * data words are kept as references instead of operand text, so expect_reference and jr_suffix
 * check them separately. The last test leaves the texts aside and compares decode_flow_into with
 * decode over all pairs of first and second bytes. The tests share helpers but no state.
 */
#include "disasm/opcode_map.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "disasm/instruction_text.h"

namespace {

// The decoded instruction with its texts: the operand fields joined with
// "|", so that a comma in the wrong field shows.
struct Decoded {
    // Kept beside the texts because length and references do not appear in them.
    Instruction instruction;
    std::string mnemonic;
    std::string operands;
};

// Hands decode four bytes whatever the instruction's length, so b2 and b3 need a value even where
// the instruction does not use them. The default address 0x1000 is built into many expected
// targets: a JR there has its displacement byte at 0x1001, so a displacement of 5 gives 0x1006.
// The word_area flag goes only to the decoder, and named only to the text output.
Decoded decoded(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, bool named = false,
                bool word_area = false, uint16_t address = 0x1000)
{
    const uint8_t bytes[4] = {b0, b1, b2, b3};
    Decoded d;
    d.instruction = decode(bytes, DecodeMode{address, word_area});
    const Mnemonic mnemonic = d.instruction.mnemonic;
    d.mnemonic = stem_name(mnemonic.stem).text;
    // A width of 0 means that the stem stands alone. Otherwise the width is a character added to
    // the stem, which is how LD becomes LDW or LDM.
    if (mnemonic.width != 0) {
        d.mnemonic += mnemonic.width;
    }
    LineLayout layout;
    // With this on, the $31, $30 and $0 that k selects print as $SX, $SY and $SZ.
    layout.named_registers = named;
    for (unsigned i = 0; i < d.instruction.operand_count; ++i) {
        // The bar comes from this loop, but the commas come from write_operand and belong to a
        // field. LD gives "$5|,$31" with the comma in the second field, while ST with an immediate
        // gives "18,|($0)" with it in the first.
        if (i > 0) {
            d.operands += "|";
        }
        LineBuffer out(d.operands);
        write_operand(out, d.instruction.operands[i], layout);
        // Flushing inside the loop puts this operand's text into the string before the next bar is
        // appended to it directly.
        out.flush();
    }
    return d;
}

// The ",JR" suffix, when the instruction took one.
const Reference* jr_suffix(const Instruction& instruction)
{
    // The result points into the instruction passed in, so it is valid only while that object
    // lives. Callers keep the instruction in a named variable and do not pass a temporary. Null
    // means that no reference has the suffix form.
    for (unsigned i = 0; i < instruction.reference_count; ++i) {
        if (instruction.references[i].form == ReferenceForm::RelativeSuffix) {
            return &instruction.references[i];
        }
    }
    return nullptr;
}

std::string hex_bytes(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    char text[16];
    // Four two-digit numbers and three spaces take 11 characters, 12 with the terminator, so the
    // buffer of 16 is large enough.
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X", b0, b1, b2, b3);
    return text;
}

// The operands use the bars of Decoded. A jump target is not part of them, so a JP on zero to
// 0x1234 is written as "Z," and nothing more.
struct Case {
    uint8_t b0, b1, b2, b3;
    const char* mnemonic;
    const char* operands;
    int length;  // with the ",JR" byte
};

void expect_cases(const Case* cases, size_t count, bool named)
{
    // The checks are EXPECTs, so a wrong row is reported and the loop goes on, with the trace
    // adding the four input bytes to each failure. References are not compared here: a row with a
    // jump or a suffix needs its own expect_reference call for the target.
    for (size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(hex_bytes(c.b0, c.b1, c.b2, c.b3));
        const Decoded d = decoded(c.b0, c.b1, c.b2, c.b3, named);
        EXPECT_EQ(d.mnemonic, c.mnemonic);
        EXPECT_EQ(d.operands, c.operands);
        EXPECT_EQ(d.instruction.length, c.length);
    }
}

void expect_reference(const Instruction& instruction, unsigned index, AutoLabelKind kind,
                      ReferenceForm form, uint16_t target)
{
    // Guards the array access below. A failed ASSERT leaves only this helper, and the calling test
    // continues. Further references past the index go unnoticed, so callers compare
    // reference_count themselves where the exact number matters.
    ASSERT_LT(index, instruction.reference_count);
    const Reference& reference = instruction.references[index];
    EXPECT_EQ(reference.kind, kind);
    EXPECT_EQ(reference.form, form);
    EXPECT_EQ(reference.target, target);
}

}  // namespace

TEST(OpcodeMap, DecodesTheDocumentedExamples)
{
    // In b1, bit 7 is j, bits 6 and 5 are k, and bits 4 to 0 are R1. For the second register, k =
    // 0, 1 and 2 select $31, $30 and $0, while k = 3 takes R2 from the low five bits of the next
    // byte. So 0x02 0x65 0x07 has k = 3, R1 = 5 and R2 = 7 and reads LD $5,$7 in three bytes,
    // where 0x02 0x05 needs two. The index families use bit 7 as the sign: 0x29 0xE5 0x07 gives
    // (IZ-$7).
    const Case cases[] = {
        {0x02, 0x05, 0x00, 0x00, "LD", "$5|,$31", 2},
        {0x02, 0x65, 0x07, 0x00, "LD", "$5|,$7", 3},
        {0x42, 0x05, 0x64, 0x00, "LD", "$5|,100", 3},
        {0x28, 0x45, 0x00, 0x00, "LD", "$5|,(IX+$0)", 2},
        {0x29, 0xE5, 0x07, 0x00, "LD", "$5|,(IZ-$7)", 3},
        {0xE0, 0x25, 0xE3, 0x00, "STM", "$5|,(IX+$30)|,8", 3},
        {0x50, 0x45, 0x12, 0x00, "ST", "18,|($0)", 3},
        {0xD0, 0x65, 0x34, 0x00, "STW", "52,|($5)", 4},
        {0x15, 0x65, 0x00, 0x00, "PSR", "ST|,$5", 2},
        {0x66, 0x01, 0xAB, 0x00, "PHS", "$1|,DB &HAB", 3},
        {0xCA, 0x65, 0xFF, 0x00, "ADBM", "$5|,&H1F|,8", 3},
        {0x30, 0x34, 0x12, 0x00, "JP", "Z,", 3},
        {0x00, 0x00, 0x00, 0x00, "ADC", "$0|,$31", 2},
        // The last byte of an image: the missing bytes are 0xFF, so k is 3
        // and j asks for the ",JR" byte.
        {0x02, 0xFF, 0xFF, 0xFF, "LD", "$31|,$31", 4},
    };
    // The top three bits of b2 hold a count less one. In 0xE0 0x25 0xE3 they are 7, so the count
    // is 8, and the 3 in the low bits is ignored because k = 1 already chose $30. In 0xCA 0x65
    // 0xFF the low five bits are an immediate instead, 0x1F.
    expect_cases(cases, std::size(cases), false);

    // The table row checked only the condition text. The target is built from b1 and b2 with the
    // low byte first, so 0x34 0x12 gives 0x1234.
    const Instruction jp = decoded(0x30, 0x34, 0x12, 0x00).instruction;
    EXPECT_EQ(jp.reference_count, 1);
    expect_reference(jp, 0, AutoLabelKind::Jump, ReferenceForm::Branch, 0x1234);

    // The displacement 0xFF at 0x1003 points 127 bytes back from itself.
    const Instruction last = decoded(0x02, 0xFF, 0xFF, 0xFF).instruction;
    // The suffix is the only reference, as a register load adds none of its own. In 0xFF the top
    // bit is the sign and the rest the magnitude 0x7F, so the target is 0x1003 - 0x7F = 0x0F84.
    EXPECT_EQ(last.reference_count, 1);
    expect_reference(last, 0, AutoLabelKind::Jump, ReferenceForm::RelativeSuffix, 0x0F84);
}

// Every first byte with b1 = 0x25 (k 1, j clear, R1 $5), b2 = 0x47 (m 2,
// R2 $7, count 3, decimal 71) and b3 = 0x12.
TEST(OpcodeMap, EveryFirstByteDecodes)
{
    // The length is the one with j clear, and jr tells whether setting j adds a byte. Where jr is
    // false, bit 7 of b1 must leave the length alone, even in the index families, which read it as
    // a minus sign.
    struct Row {
        uint8_t b0;
        const char* mnemonic;
        const char* operands;
        int length;
        bool jr;
    };
    // Row i describes first byte i. A number from b2 prints as 71, a word from b2 and b3 as &H1247
    // with the low byte first, and 0x25 as 37 or &H25 where the whole of b1 is the operand. In the
    // runs starting at 0x30, 0x70, 0xB0 and 0xF0 the low three bits of b0 choose the condition in
    // the order Z, NC, LZ, UZ, NZ, C, NLZ, and 7 means no condition.
    const Row rows[256] = {
        {0x00, "ADC", "$5|,$30", 2, true},
        {0x01, "SBC", "$5|,$30", 2, true},
        {0x02, "LD", "$5|,$30", 2, true},
        {0x03, "LDC", "$5|,$30", 2, true},
        {0x04, "ANC", "$5|,$30", 2, true},
        {0x05, "NAC", "$5|,$30", 2, true},
        {0x06, "ORC", "$5|,$30", 2, true},
        {0x07, "XRC", "$5|,$30", 2, true},
        {0x08, "AD", "$5|,$30", 2, true},
        {0x09, "SB", "$5|,$30", 2, true},
        {0x0A, "ADB", "$5|,$30", 2, true},
        {0x0B, "SBB", "$5|,$30", 2, true},
        {0x0C, "AN", "$5|,$30", 2, true},
        {0x0D, "NA", "$5|,$30", 2, true},
        {0x0E, "OR", "$5|,$30", 2, true},
        {0x0F, "XR", "$5|,$30", 2, true},

        {0x10, "ST", "$5|,($30)", 2, true},
        {0x11, "LD", "$5|,($30)", 2, true},
        {0x12, "STL", "$5", 2, true},
        {0x13, "LDL", "$5", 2, true},
        {0x14, "PPO?", "$5", 2, true},
        {0x15, "PSR", "SY|,$5", 2, true},
        {0x16, "PST", "PD|,$5", 2, true},
        {0x17, "PST", "IE|,$5", 2, true},
        {0x18, "ROU", "$5", 2, true},
        {0x19, "ROU", "$5", 2, true},
        {0x1A, "DIU", "$5", 2, true},
        {0x1B, "CMP?", "$5", 2, true},
        {0x1C, "GPO?", "$5", 2, true},
        {0x1D, "GSR", "SY|,$5", 2, true},
        {0x1E, "GST", "PD|,$5", 2, true},
        {0x1F, "GST", "IE|,$5", 2, true},

        {0x20, "ST", "$5|,(IX+$30)", 2, false},
        {0x21, "ST", "$5|,(IZ+$30)", 2, false},
        {0x22, "STI", "$5|,(IX+$30)", 2, false},
        {0x23, "STI", "$5|,(IZ+$30)", 2, false},
        {0x24, "STD", "$5|,(IX+$30)", 2, false},
        {0x25, "STD", "$5|,(IZ+$30)", 2, false},
        {0x26, "PHS", "$5", 2, false},
        {0x27, "PHU", "$5", 2, false},
        {0x28, "LD", "$5|,(IX+$30)", 2, false},
        {0x29, "LD", "$5|,(IZ+$30)", 2, false},
        {0x2A, "LDI", "$5|,(IX+$30)", 2, false},
        {0x2B, "LDI", "$5|,(IZ+$30)", 2, false},
        {0x2C, "LDD", "$5|,(IX+$30)", 2, false},
        {0x2D, "LDD", "$5|,(IZ+$30)", 2, false},
        {0x2E, "PPS", "$5", 2, false},
        {0x2F, "PPU", "$5", 2, false},

        {0x30, "JP", "Z,", 3, false},
        {0x31, "JP", "NC,", 3, false},
        {0x32, "JP", "LZ,", 3, false},
        {0x33, "JP", "UZ,", 3, false},
        {0x34, "JP", "NZ,", 3, false},
        {0x35, "JP", "C,", 3, false},
        {0x36, "JP", "NLZ,", 3, false},
        {0x37, "JP", "", 3, false},
        {0x38, "ADC", "(IX+$30)|,$5", 2, false},
        {0x39, "ADC", "(IZ+$30)|,$5", 2, false},
        {0x3A, "SBC", "(IX+$30)|,$5", 2, false},
        {0x3B, "SBC", "(IZ+$30)|,$5", 2, false},
        {0x3C, "AD", "(IX+$30)|,$5", 2, false},
        {0x3D, "AD", "(IZ+$30)|,$5", 2, false},
        {0x3E, "SB", "(IX+$30)|,$5", 2, false},
        {0x3F, "SB", "(IZ+$30)|,$5", 2, false},

        {0x40, "ADC", "$5|,71", 3, true},
        {0x41, "SBC", "$5|,71", 3, true},
        {0x42, "LD", "$5|,71", 3, true},
        {0x43, "LDC", "$5|,71", 3, true},
        {0x44, "ANC", "$5|,71", 3, true},
        {0x45, "NAC", "$5|,71", 3, true},
        {0x46, "ORC", "$5|,71", 3, true},
        {0x47, "XRC", "$5|,71", 3, true},
        {0x48, "AD", "$5|,71", 3, true},
        {0x49, "SB", "$5|,71", 3, true},
        {0x4A, "ADB", "$5|,71", 3, true},
        {0x4B, "SBB", "$5|,71", 3, true},
        {0x4C, "AN", "$5|,71", 3, true},
        {0x4D, "NA", "$5|,71", 3, true},
        {0x4E, "OR", "$5|,71", 3, true},
        {0x4F, "XR", "$5|,71", 3, true},

        {0x50, "ST", "71,|($30)", 3, false},
        {0x51, "ST", "71,|$30", 3, false},
        {0x52, "STL", "&H25", 2, false},
        {0x53, "LDL", "$5", 2, false},
        {0x54, "PPO?", "&H47", 3, false},
        {0x55, "PSR", "SY|,5", 2, false},
        {0x56, "PST", "PD|,&H47", 3, false},
        {0x57, "PST", "IE|,&H47", 3, false},
        {0x58, "BUPS", "37", 2, false},
        {0x59, "BDNS", "37", 2, false},
        {0x5A, "DIU", "$5", 2, false},
        {0x5B, "CMP?", "$5", 2, false},
        {0x5C, "SUP ", "37", 2, false},
        {0x5D, "SDN ", "37", 2, false},
        {0x5E, "GST", "PD|,$5", 2, false},
        {0x5F, "GST", "IE|,$5", 2, false},

        {0x60, "ST", "$5|,(IX+71)", 3, false},
        {0x61, "ST", "$5|,(IZ+71)", 3, false},
        {0x62, "STI", "$5|,(IX+71)", 3, false},
        {0x63, "STI", "$5|,(IZ+71)", 3, false},
        {0x64, "STD", "$5|,(IX+71)", 3, false},
        {0x65, "STD", "$5|,(IZ+71)", 3, false},
        {0x66, "PHS", "$5|,DB &H47", 3, false},
        {0x67, "PHU", "$5|,DB &H47", 3, false},
        {0x68, "LD", "$5|,(IX+71)", 3, false},
        {0x69, "LD", "$5|,(IZ+71)", 3, false},
        {0x6A, "LDI", "$5|,(IX+71)", 3, false},
        {0x6B, "LDI", "$5|,(IZ+71)", 3, false},
        {0x6C, "LDD", "$5|,(IX+71)", 3, false},
        {0x6D, "LDD", "$5|,(IZ+71)", 3, false},
        {0x6E, "PPS", "$5|,DB &H47", 3, false},
        {0x6F, "PPU", "$5|,DB &H47", 3, false},

        {0x70, "CAL", "Z,", 3, false},
        {0x71, "CAL", "NC,", 3, false},
        {0x72, "CAL", "LZ,", 3, false},
        {0x73, "CAL", "UZ,", 3, false},
        {0x74, "CAL", "NZ,", 3, false},
        {0x75, "CAL", "C,", 3, false},
        {0x76, "CAL", "NLZ,", 3, false},
        {0x77, "CAL", "", 3, false},
        {0x78, "ADC", "(IX+71)|,$5", 3, false},
        {0x79, "ADC", "(IZ+71)|,$5", 3, false},
        {0x7A, "SBC", "(IX+71)|,$5", 3, false},
        {0x7B, "SBC", "(IZ+71)|,$5", 3, false},
        {0x7C, "AD", "(IX+71)|,$5", 3, false},
        {0x7D, "AD", "(IZ+71)|,$5", 3, false},
        {0x7E, "SB", "(IX+71)|,$5", 3, false},
        {0x7F, "SB", "(IZ+71)|,$5", 3, false},

        {0x80, "ADCW", "$5|,$30", 2, true},
        {0x81, "SBCW", "$5|,$30", 2, true},
        {0x82, "LDW", "$5|,$30", 2, true},
        {0x83, "LDCW", "$5|,$30", 2, true},
        {0x84, "ANCW", "$5|,$30", 2, true},
        {0x85, "NACW", "$5|,$30", 2, true},
        {0x86, "ORCW", "$5|,$30", 2, true},
        {0x87, "XRCW", "$5|,$30", 2, true},
        {0x88, "ADW", "$5|,$30", 2, true},
        {0x89, "SBW", "$5|,$30", 2, true},
        {0x8A, "ADBW", "$5|,$30", 2, true},
        {0x8B, "SBBW", "$5|,$30", 2, true},
        {0x8C, "ANW", "$5|,$30", 2, true},
        {0x8D, "NAW", "$5|,$30", 2, true},
        {0x8E, "ORW", "$5|,$30", 2, true},
        {0x8F, "XRW", "$5|,$30", 2, true},

        {0x90, "STW", "$5|,($30)", 2, true},
        {0x91, "LDW", "$5|,($30)", 2, true},
        {0x92, "STLW", "$5", 2, true},
        {0x93, "LDLW", "$5", 2, true},
        {0x94, "PPO?W", "$5", 2, true},
        {0x95, "PSRW", "SY|,$5", 2, true},
        {0x96, "PRE", "IY|,$5", 2, true},
        {0x97, "PRE", "KY|,$5", 2, true},
        {0x98, "ROUW", "$5", 2, true},
        {0x99, "ROUW", "$5", 2, true},
        {0x9A, "DIUW", "$5", 2, true},
        {0x9B, "CMP?W", "$5", 2, true},
        {0x9C, "GPO?W", "$5", 2, true},
        {0x9D, "GSRW", "SY|,$5", 2, true},
        {0x9E, "GRE", "IY|,$5", 2, true},
        {0x9F, "GRE", "KY|,$5", 2, true},

        {0xA0, "STW", "$5|,(IX+$30)", 2, false},
        {0xA1, "STW", "$5|,(IZ+$30)", 2, false},
        {0xA2, "STIW", "$5|,(IX+$30)", 2, false},
        {0xA3, "STIW", "$5|,(IZ+$30)", 2, false},
        {0xA4, "STDW", "$5|,(IX+$30)", 2, false},
        {0xA5, "STDW", "$5|,(IZ+$30)", 2, false},
        {0xA6, "PHSW", "$5", 2, false},
        {0xA7, "PHUW", "$5", 2, false},
        {0xA8, "LDW", "$5|,(IX+$30)", 2, false},
        {0xA9, "LDW", "$5|,(IZ+$30)", 2, false},
        {0xAA, "LDIW", "$5|,(IX+$30)", 2, false},
        {0xAB, "LDIW", "$5|,(IZ+$30)", 2, false},
        {0xAC, "LDDW", "$5|,(IX+$30)", 2, false},
        {0xAD, "LDDW", "$5|,(IZ+$30)", 2, false},
        {0xAE, "PPSW", "$5", 2, false},
        {0xAF, "PPUW", "$5", 2, false},

        {0xB0, "JR", "Z,", 2, false},
        {0xB1, "JR", "NC,", 2, false},
        {0xB2, "JR", "LZ,", 2, false},
        {0xB3, "JR", "UZ,", 2, false},
        {0xB4, "JR", "NZ,", 2, false},
        {0xB5, "JR", "C,", 2, false},
        {0xB6, "JR", "NLZ,", 2, false},
        {0xB7, "JR", "", 2, false},
        {0xB8, "ADCW", "(IX+$30)|,$5", 2, false},
        {0xB9, "ADCW", "(IZ+$30)|,$5", 2, false},
        {0xBA, "SBCW", "(IX+$30)|,$5", 2, false},
        {0xBB, "SBCW", "(IZ+$30)|,$5", 2, false},
        {0xBC, "ADW", "(IX+$30)|,$5", 2, false},
        {0xBD, "ADW", "(IZ+$30)|,$5", 2, false},
        {0xBE, "SBW", "(IX+$30)|,$5", 2, false},
        {0xBF, "SBW", "(IZ+$30)|,$5", 2, false},

        {0xC0, "ADBCM", "$5|,$30|,3", 3, true},
        {0xC1, "SBBCM", "$5|,$30|,3", 3, true},
        {0xC2, "LDM", "$5|,$30|,3", 3, true},
        {0xC3, "LDCM", "$5|,$30|,3", 3, true},
        {0xC4, "ANCM", "$5|,$30|,3", 3, true},
        {0xC5, "NACM", "$5|,$30|,3", 3, true},
        {0xC6, "ORCM", "$5|,$30|,3", 3, true},
        {0xC7, "XRCM", "$5|,$30|,3", 3, true},
        {0xC8, "ADBM", "$5|,$30|,3", 3, true},
        {0xC9, "SBBM", "$5|,$30|,3", 3, true},
        {0xCA, "ADBM", "$5|,&H07|,3", 3, true},
        {0xCB, "SBBM", "$5|,&H07|,3", 3, true},
        {0xCC, "ANM", "$5|,$30|,3", 3, true},
        {0xCD, "NAM", "$5|,$30|,3", 3, true},
        {0xCE, "ORM", "$5|,$30|,3", 3, true},
        {0xCF, "XRM", "$5|,$30|,3", 3, true},

        {0xD0, "STW", "&H1247,|($30)", 4, false},
        {0xD1, "LDW", "$5", 4, false},
        {0xD2, "STLM", "$5|,3", 3, true},
        {0xD3, "LDLM", "$5|,3", 3, true},
        {0xD4, "PPO?M", "$5|,3", 3, true},
        {0xD5, "PSRM", "SY|,$5|,3", 3, true},
        {0xD6, "PRE", "IY", 4, false},
        {0xD7, "PRE", "KY", 4, false},
        {0xD8, "BUP ", "", 1, false},
        {0xD9, "BDN ", "", 1, false},
        {0xDA, "DIUM", "$5|,3", 3, true},
        {0xDB, "CMP?M", "$5|,3", 3, true},
        {0xDC, "SUP ", "$5", 2, false},
        {0xDD, "SDN ", "$5", 2, false},
        {0xDE, "JP", "$5", 2, false},
        {0xDF, "JP", "($5)", 2, false},

        {0xE0, "STM", "$5|,(IX+$30)|,3", 3, false},
        {0xE1, "STM", "$5|,(IZ+$30)|,3", 3, false},
        {0xE2, "STIM", "$5|,(IX+$30)|,3", 3, false},
        {0xE3, "STIM", "$5|,(IZ+$30)|,3", 3, false},
        {0xE4, "STDM", "$5|,(IX+$30)|,3", 3, false},
        {0xE5, "STDM", "$5|,(IZ+$30)|,3", 3, false},
        {0xE6, "PHSM", "$5|,3", 3, false},
        {0xE7, "PHUM", "$5|,3", 3, false},
        {0xE8, "LDM", "$5|,(IX+$30)|,3", 3, false},
        {0xE9, "LDM", "$5|,(IZ+$30)|,3", 3, false},
        {0xEA, "LDIM", "$5|,(IX+$30)|,3", 3, false},
        {0xEB, "LDIM", "$5|,(IZ+$30)|,3", 3, false},
        {0xEC, "LDDM", "$5|,(IX+$30)|,3", 3, false},
        {0xED, "LDDM", "$5|,(IZ+$30)|,3", 3, false},
        {0xEE, "PPSM", "$5|,3", 3, false},
        {0xEF, "PPUM", "$5|,3", 3, false},

        {0xF0, "RTN", "Z", 1, false},
        {0xF1, "RTN", "NC", 1, false},
        {0xF2, "RTN", "LZ", 1, false},
        {0xF3, "RTN", "UZ", 1, false},
        {0xF4, "RTN", "NZ", 1, false},
        {0xF5, "RTN", "C", 1, false},
        {0xF6, "RTN", "NLZ", 1, false},
        {0xF7, "RTN", "", 1, false},
        {0xF8, "NOP", "", 1, false},
        {0xF9, "CLT", "", 1, false},
        {0xFA, "FST", "", 1, false},
        {0xFB, "SLW", "", 1, false},
        {0xFC, "CANI", "", 1, false},
        {0xFD, "RTNI", "", 1, false},
        {0xFE, "OFF", "", 1, false},
        {0xFF, "TRP", "", 1, false},
    };

    for (unsigned i = 0; i < 256; ++i) {
        const Row& row = rows[i];
        // A missing or doubled row shifts the rows after it and stops the test here. The array has
        // a fixed size of 256, so a table that is too short ends in zero-filled rows, whose b0 of
        // 0 does not match their index either.
        ASSERT_EQ(row.b0, i) << "table out of order";
        SCOPED_TRACE(hex_bytes(row.b0, 0x25, 0x47, 0x12));
        // j adds the ",JR" byte where the family takes it and leaves the
        // mnemonic alone.
        for (uint8_t b1 : {uint8_t{0x25}, uint8_t{0xA5}}) {
            const Decoded d = decoded(row.b0, b1, 0x47, 0x12);
            // With j set, LD at 0x02 grows from 2 bytes to 3 and LDM at 0xC2 from 3 to 4, while ST
            // at 0x20 stays at 2 and must have no suffix reference.
            const bool suffix = b1 == 0xA5 && row.jr;
            EXPECT_EQ(d.mnemonic, row.mnemonic);
            EXPECT_EQ(d.instruction.length, row.length + (suffix ? 1 : 0));
            EXPECT_EQ(jr_suffix(d.instruction) != nullptr, suffix);
            // The operand texts in the table hold only for j clear. With 0xA5 the index families
            // would print a minus sign, as in (IX-$30), so their text would differ from the row.
            if (b1 == 0x25) {
                EXPECT_EQ(d.operands, row.operands);
            }
        }
    }
}

TEST(OpcodeMap, NamesChosenByK)
{
    struct Row {
        uint8_t b0;
        const char* by_k[4];  // mnemonic + "|" + operands, for k = 0 .. 3
    };
    // b1 = k << 5 | 5; b2 = 0x07 so that k = 3 shows R2 where a family has one.
    const Row rows[] = {
        {0x14, {"PPO:$5", "PPO?:$5", "PFL:$5", "PFL?:$5"}},
        {0x1C, {"GPO:$5", "GPO?:$5", "GFL:$5", "GFL?:$5"}},
        {0x94, {"PPOW:$5", "PPO?W:$5", "PFLW:$5", "PFL?W:$5"}},
        {0x54, {"PPO:&H7", "PPO?:&H7", "PFL:&H7", "PFL?:&H7"}},
        {0x15, {"PSR:SX|,$5", "PSR:SY|,$5", "PSR:SZ|,$5", "PSR:ST|,$5"}},
        {0x55, {"PSR:SX|,5", "PSR:SY|,5", "PSR:SZ|,5", "PSR:ST|,5"}},
        {0x16, {"PST:PE|,$5", "PST:PD|,$5", "PST:IB|,$5", "PST:UA|,$5"}},
        {0x1F, {"GST:IA|,$5", "GST:IE|,$5", "GST:??|,$5", "GST:TM|,$5"}},
        {0x56, {"PST:PE|,&H7", "PST:PD|,&H7", "PST:IB|,&H7", "PST:UA|,&H7"}},
        {0x5F, {"GST:IA|,$5", "GST:IE|,$5", "GST:??|,$5", "GST:TM|,$5"}},
        {0x18, {"ROD:$5", "ROU:$5", "BID:$5", "BIU:$5"}},
        {0x1A, {"DID:$5", "DIU:$5", "BYD:$5", "BYU:$5"}},
        {0x1B, {"CMP:$5", "CMP?:$5", "INV:$5", "INV?:$5"}},
        {0x96, {"PRE:IX|,$5", "PRE:IY|,$5", "PRE:IZ|,$5", "PRE:US|,$5"}},
        {0x97, {"PRE:SS|,$5", "PRE:KY|,$5", "PRE:KY|,$5", "PRE:KY|,$5"}},
        {0x9E, {"GRE:IX|,$5", "GRE:IY|,$5", "GRE:IZ|,$5", "GRE:US|,$5"}},
        {0xD6, {"PRE:IX", "PRE:IY", "PRE:IZ", "PRE:US"}},
        {0xD7, {"PRE:SS", "PRE:KY", "PRE:KY", "PRE:KY"}},
        {0x02, {"LD:$5|,$31", "LD:$5|,$30", "LD:$5|,$0", "LD:$5|,$7"}},
        {0x10, {"ST:$5|,($31)", "ST:$5|,($30)", "ST:$5|,($0)", "ST:$5|,($7)"}},
        {0x38, {"ADC:(IX+$31)|,$5", "ADC:(IX+$30)|,$5", "ADC:(IX+$0)|,$5", "ADC:(IX+$7)|,$5"}},
        {0x50, {"ST:7,|($31)", "ST:7,|($30)", "ST:7,|($0)", "ST:7,|($5)"}},
        {0x51, {"ST:7,|$31", "ST:7,|$30", "ST:7,|$0", "ST:7,|$5"}},
    };
    for (const Row& row : rows) {
        for (unsigned k = 0; k < 4; ++k) {
            // The largest value is 3 << 5 | 5 = 0x65, so bit 7 stays clear and neither a suffix
            // nor a minus sign gets into the results.
            const uint8_t b1 = static_cast<uint8_t>(k << 5 | 5);
            SCOPED_TRACE(hex_bytes(row.b0, b1, 0x07, 0x00));
            const Decoded d = decoded(row.b0, b1, 0x07, 0x00);
            // A colon separates the mnemonic from the operands, while the bars separate the
            // operand fields, as in "LD:$5|,$31". Only the texts are compared here, not the
            // length.
            EXPECT_EQ(d.mnemonic + ":" + d.operands, row.by_k[k]);
        }
    }
}

TEST(OpcodeMap, SecondRegisterFieldSetsTheLength)
{
    // Below 0xC0, k = 3 makes these register forms one byte longer, because R2 needs its own byte.
    // 0x20 0xC5 has k = 2 with the sign bit set, so it stays at two bytes and prints $0. In the
    // families with a count, b2 is present for every k and the length stays 3; 0xE9 0x05 0x07 has
    // a 7 in the R2 field, but k = 0 still gives $31.
    const Case cases[] = {
        {0x10, 0x65, 0x07, 0x00, "ST", "$5|,($7)", 3},
        {0x20, 0x65, 0x07, 0x00, "ST", "$5|,(IX+$7)", 3},
        {0x20, 0xC5, 0x07, 0x00, "ST", "$5|,(IX-$0)", 2},
        {0xB9, 0xE5, 0x07, 0x00, "ADCW", "(IZ-$7)|,$5", 3},
        {0x82, 0x65, 0x07, 0x00, "LDW", "$5|,$7", 3},
        // From 0xC0 a count follows in the same byte as R2.
        {0xC2, 0x65, 0xE7, 0x00, "LDM", "$5|,$7|,8", 3},
        {0xC8, 0x05, 0x1F, 0x00, "ADBM", "$5|,$31|,1", 3},
        {0xE9, 0x65, 0x07, 0x00, "LDM", "$5|,(IZ+$7)|,1", 3},
        {0xE9, 0x05, 0x07, 0x00, "LDM", "$5|,(IZ+$31)|,1", 3},
    };
    expect_cases(cases, std::size(cases), false);
}

TEST(OpcodeMap, NamedSpecificRegistersChangeOnlyTheSpecificOnes)
{
    // The name follows from the k selection, not from the place of the operand. k = 0, 1 and 2
    // become $SX, $SY and $SZ, inside parentheses too, while R1 and an R2 read from b2 keep their
    // numbers.
    const Case cases[] = {
        {0x02, 0x05, 0x00, 0x00, "LD", "$5|,$SX", 2},
        {0x02, 0x25, 0x00, 0x00, "LD", "$5|,$SY", 2},
        {0x28, 0x45, 0x00, 0x00, "LD", "$5|,(IX+$SZ)", 2},
        {0x02, 0x65, 0x07, 0x00, "LD", "$5|,$7", 3},
        {0xD0, 0x05, 0x34, 0x12, "STW", "&H1234,|($SX)", 4},
        {0x51, 0x45, 0x12, 0x00, "ST", "18,|$SZ", 3},
        {0x15, 0x05, 0x00, 0x00, "PSR", "SX|,$5", 2},  // register names, not specific registers
    };
    expect_cases(cases, std::size(cases), true);
}

TEST(OpcodeMap, ImmediateWordIsDecimalWhenTheHighByteIsZero)
{
    // The choice depends on the high byte alone. 0x0034 prints as 52, but 0x010A prints as &H010A
    // with four digits, although it is only 266.
    const Case cases[] = {
        {0xD0, 0x45, 0x34, 0x00, "STW", "52,|($0)", 4},
        {0xD0, 0x45, 0x34, 0x12, "STW", "&H1234,|($0)", 4},
        {0xD0, 0x45, 0x0A, 0x01, "STW", "&H010A,|($0)", 4},
    };
    expect_cases(cases, std::size(cases), false);
}

TEST(OpcodeMap, DataReferences)
{
    // The word of this LDW is left out of the operand text and appears only as a data reference,
    // unlike the word of STW at 0xD0, which is printed as an operand.
    const Decoded ldw = decoded(0xD1, 0x05, 0x34, 0x12);
    EXPECT_EQ(ldw.operands, "$5");
    EXPECT_EQ(ldw.instruction.reference_count, 1);
    expect_reference(ldw.instruction, 0, AutoLabelKind::Data, ReferenceForm::DataValue, 0x1234);
    // A high byte of zero does not suppress the reference: 0x0034 is still recorded.
    expect_reference(decoded(0xD1, 0x05, 0x34, 0x00).instruction, 0, AutoLabelKind::Data,
                     ReferenceForm::DataValue, 0x0034);

    // The word-wide area changes only absolute jump targets.
    const Decoded pre = decoded(0xD7, 0x25, 0x00, 0x80, false, true);
    EXPECT_EQ(pre.operands, "KY");
    // Even with the area flag set, the word is read from b2 and b3, low byte first: 0x00 0x80
    // gives 0x8000.
    expect_reference(pre.instruction, 0, AutoLabelKind::Data, ReferenceForm::DataValue, 0x8000);
}

TEST(OpcodeMap, BranchTargets)
{
    // A call without a condition has no operands at all. Its target comes from b1 and b2, so 0x00
    // 0x20 gives 0x2000, and the 0x99 behind the instruction must have no effect.
    const Decoded cal = decoded(0x77, 0x00, 0x20, 0x99);
    EXPECT_EQ(cal.instruction.operand_count, 0);
    EXPECT_EQ(cal.instruction.reference_count, 1);
    expect_reference(cal.instruction, 0, AutoLabelKind::Call, ReferenceForm::Branch, 0x2000);

    // In the word-wide area the byte after b1 is skipped.
    const Instruction wide = decoded(0x30, 0x34, 0x00, 0x12, false, true).instruction;
    // The low byte is b1 = 0x34 and the high byte is b3 = 0x12, with b2 left out. The length is
    // still reported as 3.
    expect_reference(wide, 0, AutoLabelKind::Jump, ReferenceForm::Branch, 0x1234);
    EXPECT_EQ(wide.length, 3);
    // The same bytes outside the area take b2 as the high byte, so the target becomes 0x0034.
    expect_reference(decoded(0x30, 0x34, 0x00, 0x12).instruction, 0, AutoLabelKind::Jump,
                     ReferenceForm::Branch, 0x0034);

    // JR counts from its displacement byte, in sign and magnitude; in the
    // word-wide area from the instruction's own address.
    const Decoded jr = decoded(0xB5, 0x85, 0x11, 0x22);
    EXPECT_EQ(jr.operands, "C,");
    // 0x85 means minus 5, counted from the displacement byte at 0x1001, which gives 0x0FFC. Read
    // as two's complement it would be minus 123.
    expect_reference(jr.instruction, 0, AutoLabelKind::Jump, ReferenceForm::Branch, 0x0FFC);
    expect_reference(decoded(0xB0, 0x05, 0, 0).instruction, 0, AutoLabelKind::Jump,
                     ReferenceForm::Branch, 0x1006);
    // 0x80 is a minus sign with magnitude zero, so the target is the displacement byte itself.
    expect_reference(decoded(0xB0, 0x80, 0, 0).instruction, 0, AutoLabelKind::Jump,
                     ReferenceForm::Branch, 0x1001);
    // Here the base is the address 0x0003 without the extra one, so the target is 0x0008.
    expect_reference(decoded(0xB0, 0x05, 0, 0, false, true, 0x0003).instruction, 0,
                     AutoLabelKind::Jump, ReferenceForm::Branch, 0x0008);

    // Jumps through a register, a return and a plain load have no target that the bytes alone
    // give, so they must not produce a reference.
    for (uint8_t b0 : {uint8_t{0xDE}, uint8_t{0xDF}, uint8_t{0xF0}, uint8_t{0x02}})
        EXPECT_EQ(decoded(b0, 0x05, 0x10, 0x00).instruction.reference_count, 0);
}

TEST(OpcodeMap, RelativeSuffixTargets)
{
    struct Row {
        uint8_t b0, b1, b2, b3;
        bool word_area;
        uint16_t address;
        int length;
        uint16_t target;
    };
    // The base is the address of the displacement byte: 0x1002 + 5 = 0x1007 for two bytes and
    // 0x1003 + 3 = 0x1006 for three. In the word-wide area the displacement is b3 even for the
    // two-byte form. The row with 0x07 0x00 shows this: b2 = 7 is passed over and b3 = 0 gives
    // 0x0004 + 1 = 0x0005.
    const Row rows[] = {
        // Two-byte instruction: the displacement is b2 at position 3.
        {0x02, 0x85, 0x05, 0x00, false, 0x1000, 3, 0x1007},
        {0x02, 0x85, 0x85, 0x00, false, 0x1000, 3, 0x0FFD},
        // Three-byte instruction: b3 at position 4.
        {0x02, 0xE5, 0x07, 0x03, false, 0x1000, 4, 0x1006},
        // Word-wide area: every suffix counts from the address plus one.
        {0x02, 0x85, 0x07, 0x00, true, 0x0004, 3, 0x0005},
        {0x02, 0x85, 0x00, 0x02, true, 0x0004, 3, 0x0007},
        {0x02, 0xE5, 0x07, 0x02, true, 0x0004, 4, 0x0007},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(hex_bytes(row.b0, row.b1, row.b2, row.b3));
        // Copying the instruction into a local matters, because jr_suffix returns a pointer into
        // it that is used until the end of the loop body.
        const Instruction d =
            decoded(row.b0, row.b1, row.b2, row.b3, false, row.word_area, row.address).instruction;
        EXPECT_EQ(d.length, row.length);
        const Reference* suffix = jr_suffix(d);
        // Without a suffix the pointer is null, so the test has to stop before reading through it.
        ASSERT_NE(suffix, nullptr);
        EXPECT_EQ(suffix->kind, AutoLabelKind::Jump);
        EXPECT_EQ(suffix->target, row.target);
    }
}

// The analysis passes read only the family, length and references; the
// shortcut that gives them must agree with the full decoder on every first
// and second byte, in and out of the word-wide area.
TEST(OpcodeMap, FlowDecodingAgreesWithTheFullDecoder)
{
    // The tails set both bytes to the extremes and include a displacement with and without the
    // sign bit: 0x7F is plus 127, 0x85 is minus 5 and 0x80 is minus zero. Together with both area
    // settings this makes 256 * 256 * 4 * 2 = 524288 comparisons.
    const uint8_t tails[][2] = {{0x00, 0x00}, {0xFF, 0xFF}, {0x85, 0x3C}, {0x7F, 0x80}};
    for (unsigned b0 = 0; b0 < 256; ++b0) {
        for (unsigned b1 = 0; b1 < 256; ++b1) {
            for (const auto& tail : tails) {
                for (const bool word_area : {false, true}) {
                    const uint8_t bytes[4] = {static_cast<uint8_t>(b0), static_cast<uint8_t>(b1),
                                              tail[0], tail[1]};
                    // The address varies with b1 from 0x7000 to 0x70FF, so relative targets are
                    // checked from more than one base. The cast is needed because braces do not
                    // allow narrowing from unsigned.
                    const DecodeMode mode{static_cast<uint16_t>(0x7000 + b1), word_area};
                    const Instruction full = decode(bytes, mode);
                    // A fresh object for each round keeps a reference left from an earlier
                    // instruction from hiding a missing one.
                    Instruction flow;
                    decode_flow_into(bytes, mode, flow);
                    ASSERT_EQ(flow.family, full.family) << b0 << " " << b1;
                    ASSERT_EQ(flow.length, full.length) << b0 << " " << b1;
                    // This has to be an ASSERT before the loop: once the counts agree, each index
                    // below is within the references of both instructions. Mnemonic and operands
                    // are not compared, as the shortcut is only held to family, length and
                    // references.
                    ASSERT_EQ(flow.reference_count, full.reference_count) << b0 << " " << b1;
                    for (unsigned i = 0; i < full.reference_count; ++i) {
                        EXPECT_EQ(flow.references[i].kind, full.references[i].kind);
                        EXPECT_EQ(flow.references[i].form, full.references[i].form);
                        EXPECT_EQ(flow.references[i].target, full.references[i].target)
                            << b0 << " " << b1;
                    }
                }
            }
        }
    }
}
