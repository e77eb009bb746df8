#pragma once
// A source that the assembler refuses, through the real binary: exit
// status 1, exactly errors on standard error, and nothing written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e_support.h"

inline void expect_refused_source(const std::string& name, const std::string& source,
                                  const std::vector<std::string>& switches, const std::string& errors)
{
    TempFolder folder;
    folder.write(name, source);
    std::vector<std::string> args = {name, "--from", "asm", "/b", "-q"};
    args.insert(args.end(), switches.begin(), switches.end());
    const ToolRun run = folder.run(args);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, errors);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{name});
}
