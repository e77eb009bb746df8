#include "trace/role_runs.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

uint32_t slow_end_of_role(const std::vector<ByteRole>& roles, uint32_t p, ByteRole role)
{
    while (p < roles.size() && roles[p] == role) {
        ++p;
    }
    return p;
}

uint32_t slow_end_of_code(const std::vector<ByteRole>& roles, uint32_t p)
{
    while (p < roles.size() && (roles[p] == ByteRole::InstructionStart ||
                                roles[p] == ByteRole::Instruction)) {
        ++p;
    }
    return p;
}

uint32_t slow_end_of_traced(const std::vector<ByteRole>& roles, uint32_t p)
{
    while (p < roles.size() && roles[p] != ByteRole::Data) {
        ++p;
    }
    return p;
}

// Runs of every role and of lengths around the eight roles read at once,
// so that runs end at every place within a word and across words; each
// scan is held against a byte-by-byte one from every start.
TEST(RoleRuns, EveryRunEndsWhereAByteByByteScanEndsIt)
{
    std::mt19937 random(6172);
    for (int round = 0; round < 40; ++round) {
        std::vector<ByteRole> roles;
        while (roles.size() < 300) {
            const auto role = static_cast<ByteRole>(random() % 4);
            roles.insert(roles.end(), 1 + random() % 19, role);
        }
        roles.resize(250 + random() % 50);
        const auto size = static_cast<uint32_t>(roles.size());
        for (uint32_t p = 0; p <= size; ++p) {
            for (const ByteRole role : {ByteRole::Data, ByteRole::InstructionStart,
                                        ByteRole::Instruction, ByteRole::JumpTable}) {
                ASSERT_EQ(end_of_role(roles.data(), p, size, role), slow_end_of_role(roles, p, role))
                    << "round " << round << " at " << p;
            }
            ASSERT_EQ(end_of_code(roles.data(), p, size), slow_end_of_code(roles, p));
            ASSERT_EQ(end_of_traced(roles.data(), p, size), slow_end_of_traced(roles, p));
        }
    }
}

}  // namespace
