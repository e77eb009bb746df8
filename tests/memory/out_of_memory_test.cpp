// A run that meets a failed allocation anywhere ends with "Out of memory."
// and exit status 1, leaving no temporary file and every older output as it
// was; otherwise it completes with its usual outputs. This program replaces
// the global operator new so that exactly one chosen allocation fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "support/e2e_support.h"

namespace {

// Counts allocations down; the one that meets zero fails. Negative: none fails.
long allocations_before_failure = -1;

void* allocate(std::size_t size)
{
    if (allocations_before_failure >= 0 && allocations_before_failure-- == 0) {
        throw std::bad_alloc();
    }
    void* block = std::malloc(size != 0 ? size : 1);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

struct Outcome {
    int status;
    std::string console;
    bool failure_met;  // the chosen allocation was reached
};

// Runs the tool on the files of folder, in this process, with allocation
// number fail_at failing. The source and the symbol file are named by
// their paths, so the process stays in its own folder.
Outcome run_in(const TempFolder& folder, const std::vector<std::string>& args, long fail_at)
{
    std::vector<std::string> named{folder.file(args[0])};
    named.insert(named.end(), args.begin() + 1, args.end());
    named.insert(named.end(), {"--symbols", folder.file("symbol.h")});
    std::vector<const char*> argv{"hd61dis"};
    for (const std::string& arg : named) argv.push_back(arg.c_str());
    std::ostringstream console;
    std::ostringstream diagnostics;
    allocations_before_failure = fail_at;
    const int status = run_command_line(static_cast<int>(argv.size()), argv.data(), console,
                                        diagnostics);
    const bool failure_met = allocations_before_failure < 0;
    allocations_before_failure = -1;
    return {status, console.str(), failure_met};
}

void plant(const TempFolder& folder)
{
    std::string image;
    for (int i = 0; i < 600; ++i) image += static_cast<char>(i * 37 % 251);
    folder.write("p.bin", image);
    folder.write("symbol.h", "PIC: SAB 16,31\nTBL: SAW 64,79\nMSG: SAS 96,127\n");
    for (const char* name : {"p.lst", "p.s", "p.pbf", "PIC.bmp"}) folder.write(name, "older");
}

// A file of the folder, with the folder's own path (which listings name)
// written as "FOLDER", so that runs in different folders compare.
std::string read_in(const TempFolder& folder, const std::string& name)
{
    std::string text = folder.read(name);
    for (size_t at = text.find(folder.path()); at != std::string::npos;
         at = text.find(folder.path(), at)) {
        text.replace(at, folder.path().size(), "FOLDER");
    }
    return text;
}

// Every allocation of a run, in turn, is made to fail.
void check_every_failure(const std::vector<std::string>& args, const std::string& output)
{
    SCOPED_TRACE(args.back());
    TempFolder reference;
    plant(reference);
    ASSERT_EQ(run_in(reference, args, -1).status, 0);
    const std::string expected = read_in(reference, output);
    const std::string expected_picture = reference.read("PIC.bmp");

    bool completed = false;
    long fail_at = 0;
    for (; !completed && fail_at < 200000; ++fail_at) {
        TempFolder folder;
        plant(folder);
        const Outcome outcome = run_in(folder, args, fail_at);
        if (outcome.status == 0) {
            // A failure met where nothing depends on it (console text) is
            // no reason to stop; the outputs are whole all the same.
            EXPECT_EQ(read_in(folder, output), expected) << fail_at;
            EXPECT_EQ(folder.read("PIC.bmp"), expected_picture) << fail_at;
            completed = !outcome.failure_met;
            continue;
        }
        ASSERT_EQ(outcome.status, 1) << fail_at;
        ASSERT_GE(outcome.console.size(), 15u) << fail_at;
        EXPECT_EQ(outcome.console.substr(outcome.console.size() - 15), "Out of memory.\n") << fail_at;
        EXPECT_EQ(folder.read(output), "older") << fail_at;
        EXPECT_EQ(folder.read("PIC.bmp"), "older") << fail_at;
        EXPECT_EQ(folder.entries(),
                  (std::vector<std::string>{"PIC.bmp", "p.bin", "p.lst", "p.pbf", "p.s", "symbol.h"}))
            << fail_at;
    }
    EXPECT_TRUE(completed);
}

TEST(OutOfMemory, EveryAllocationOfADisassemblyMayFail)
{
    check_every_failure({"p.bin", "/adr", "0", "/img"}, "p.lst");
    check_every_failure({"p.bin", "/adr", "0", "/img", "/nc"}, "p.s");
}

TEST(OutOfMemory, EveryAllocationOfAConversionMayFail)
{
    check_every_failure({"p.bin", "/adr", "0", "/p"}, "p.pbf");
}

}  // namespace
