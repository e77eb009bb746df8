/*
 * Assigns each possible first byte of an instruction to a decoder family. The ranges are the one
 * place to edit: the compiler expands them into a table with one entry per byte, so a lookup is a
 * single index at run time. A second compile-time pass over the same ranges counts how often each
 * byte is covered and stops the build on a gap or an overlap.
 */
#pragma once
// The family of every first byte, as ranges and as a table by byte; the
// opcode map and the family decoders' summary both read it.
#include <array>
#include <cstdint>

#include "disasm/instruction.h"

// Both ends belong to the range, so a single byte is written with first equal to last.
struct FamilyRange {
    uint8_t first;
    uint8_t last;
    Family family;
};

// Grouped by family rather than by byte, so one family can have several rows: 0xC2 to 0xC7 and
// 0xCC to 0xCF are Arithmetic, while the bytes between them belong to the two BCD families. Row
// order has no effect as long as no two rows overlap.
inline constexpr FamilyRange kFamilyRanges[] = {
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

// If two rows did overlap, the later one would win here without notice; the check below is what
// rules that out.
constexpr std::array<Family, 256> build_family_table()
{
    std::array<Family, 256> table{};
    // The counter is unsigned rather than uint8_t because the row ending at 0xFF would never
    // finish with a byte, which wraps to 0 and stays within the limit.
    for (const FamilyRange& range : kFamilyRanges)
        for (unsigned b0 = range.first; b0 <= range.last; ++b0)
            table[b0] = range.family;
    return table;
}

// With 256 entries, any uint8_t is a valid index.
inline constexpr std::array<Family, 256> kFamilyTable = build_family_table();

// Every first byte belongs to exactly one family.
constexpr bool every_byte_once()
{
    std::array<int, 256> hits{};
    for (const FamilyRange& range : kFamilyRanges)
        for (unsigned b0 = range.first; b0 <= range.last; ++b0)
            ++hits[b0];
    // A count of 0 is a byte left out and 2 or more a byte claimed twice; both fail.
    for (int count : hits)
        if (count != 1)
            return false;
    return true;
}
// To move a byte to another family, take it out of its old row in the same edit, or each source
// file that includes this header stops compiling.
static_assert(every_byte_once());
