#pragma once
// Where a run of bytes of one role ends, eight roles at a time: the code
// map and the data plan walk the roles of the whole image, and most of it
// is long runs of code or data.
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

inline bool has_zero_byte(uint64_t word)
{
    return ((word - kOnes) & ~word & kHighs) != 0;
}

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
    while (p + 8 <= size && role_runs::eight_roles(roles + p) == pattern) {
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
        if (has_zero_byte(word) || has_zero_byte(word ^ tables)) {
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
    while (p + 8 <= size && !role_runs::has_zero_byte(role_runs::eight_roles(roles + p))) {
        p += 8;
    }
    while (p < size && roles[p] != ByteRole::Data) {
        ++p;
    }
    return p;
}
