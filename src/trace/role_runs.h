#pragma once
// Where a run of bytes of one role ends, eight roles at a time: the code
// map and the data plan walk the roles of the whole image, and most of it
// is long runs of code or data.
#include <bit>
#include <cstdint>
#include <cstring>

#include "trace/code_trace.h"

namespace role_runs {

constexpr uint64_t kOnes = 0x0101010101010101u;
constexpr uint64_t kHighs = 0x8080808080808080u;

inline uint64_t eight_roles(const ByteRole* roles)
{
    uint64_t word = 0;
    std::memcpy(&word, roles, sizeof word);
    return word;
}

// The high bit of each zero byte of word, and perhaps of bytes above the
// lowest zero one; the lowest bit set always marks the lowest zero byte.
inline uint64_t zero_bytes(uint64_t word)
{
    return (word - kOnes) & ~word & kHighs;
}

// p advanced by the bytes below the lowest byte that marks flags: the
// roles are read low byte first where the processor stores words so.
inline uint32_t advanced(uint32_t p, uint64_t marks)
{
    return p + static_cast<uint32_t>(std::countr_zero(marks)) / 8;
}

constexpr bool kLowByteFirst = std::endian::native == std::endian::little;

inline bool is_code(ByteRole role)
{
    return role == ByteRole::InstructionStart || role == ByteRole::Instruction;
}

}  // namespace role_runs

// The first offset from p on (p itself included) below size whose role is
// not role; size where there is none.
inline uint32_t end_of_role(const ByteRole* roles, uint32_t p, uint32_t size, ByteRole role)
{
    const uint64_t pattern = role_runs::kOnes * static_cast<uint8_t>(role);
    while (p + 8 <= size) {
        const uint64_t others = role_runs::eight_roles(roles + p) ^ pattern;
        if (others != 0) {
            if (role_runs::kLowByteFirst) {
                return role_runs::advanced(p, others);
            }
            break;
        }
        p += 8;
    }
    while (p < size && roles[p] == role) {
        ++p;
    }
    return p;
}

// The first offset from p on below size that holds no byte of an
// instruction; size where there is none.
inline uint32_t end_of_code(const ByteRole* roles, uint32_t p, uint32_t size)
{
    using namespace role_runs;
    const uint64_t tables = kOnes * static_cast<uint8_t>(ByteRole::JumpTable);
    static_assert(static_cast<uint8_t>(ByteRole::Data) == 0);
    while (p + 8 <= size) {
        const uint64_t word = eight_roles(roles + p);
        const uint64_t others = zero_bytes(word) | zero_bytes(word ^ tables);
        if (others != 0) {
            if (kLowByteFirst) {
                return advanced(p, others);
            }
            break;
        }
        p += 8;
    }
    while (p < size && is_code(roles[p])) {
        ++p;
    }
    return p;
}

// The first offset from p on below size whose role is Data; size where
// there is none.
inline uint32_t end_of_traced(const ByteRole* roles, uint32_t p, uint32_t size)
{
    while (p + 8 <= size) {
        const uint64_t data = role_runs::zero_bytes(role_runs::eight_roles(roles + p));
        if (data != 0) {
            if (role_runs::kLowByteFirst) {
                return role_runs::advanced(p, data);
            }
            break;
        }
        p += 8;
    }
    while (p < size && roles[p] != ByteRole::Data) {
        ++p;
    }
    return p;
}
