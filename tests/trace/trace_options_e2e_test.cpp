// The command line of "--trace" through the real binary: every refused
// combination, the warnings of a trace on standard error, and the call
// graph file, which is written whole or not at all with the run's outputs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/e2e_support.h"

namespace {

// 7000: CAL 7006; JP (7009 via $1); 7006: RTN; 7007: data "OK"; 7009: RTN.
const std::string kProgram = std::string("\x77\x06\x70\xDF\x01\x00\xF7OK\xF7", 10);

// One refused command line. The args follow the arguments shared by all cases, and the reason
// leaves out the prefix and the closing help hint, which the test adds around it.
struct Refusal {
    std::vector<std::string> args;
    std::string reason;  // the line on standard error after "hd61dis: "
};

TEST(TraceOptionsE2E, EveryRefusedCombinationSaysWhy)
{
    const std::string help = "; try 'hd61dis --help'\n";
    // A table range includes both ends: 0x7000,0x7001 is one 16-bit word, while 0x7000,0x7002 is
    // three bytes and so refused as odd. The /d1 case puts its switch before --trace, so the
    // refusal may not depend on the order of the two.
    const Refusal cases[] = {
        {{"--trace", "/s"}, "/s: is refused with --trace: the trace decides where the code is"},
        {{"--trace", "/d"}, "/d: is refused with --trace: the trace decides where the code is"},
        {{"/d1", "--trace"}, "/d1: is refused with --trace: the trace decides where the code is"},
        {{"--trace", "/m"}, "/m: is refused with --trace: the trace decides where the code is"},
        {{"--trace", "/w", "--jump-table", "0x7000,0x7001"},
         "--jump-table: is refused with /w: a table's bytes are no addresses of the word-wide "
         "area"},
        {{"--trace", "/hex"},
         "--trace: is refused with a conversion switch: a conversion decodes no code"},
        {{"--entry", "0x7000"}, "--entry: works only with --trace"},
        {{"--jump-table", "0x7000,0x7001"}, "--jump-table: works only with --trace"},
        {{"--graph", "g.dot"}, "--graph: works only with --trace"},
        {{"--trace", "--jump-table", "0x7000,0x7002"},
         "--jump-table 0x7000,0x7002: a jump table holds 16-bit words: an even number of bytes"},
        {{"--trace", "--jump-table", "0x7002,0x7000"},
         "--jump-table 0x7002,0x7000: the table's last address lies below its first"},
        {{"--trace", "--jump-table", "0x7000"},
         "--jump-table 0x7000: a jump table is FIRST,LAST: two addresses written as for /adr"},
        {{"--trace", "--graph", "-"},
         "--graph -: the call graph is written to a file, not to standard output"},
        {{"--trace", "--entry", "NOPE"},
         "--entry NOPE: no label has this name, and it is no address"},
    };
    for (const Refusal& c : cases) {
        // A fresh folder for each case keeps the check of its entries free of what an earlier case
        // might have left.
        TempFolder folder;
        folder.write("p.bin", kProgram);
        // The second 0x7000 is an execute address, so the trace has an entry point and each case
        // is refused for its own arguments, not for want of one.
        std::vector<std::string> args = {"p.bin", "/adr", "0x7000", "0x7000", "--no-symbols"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun run = folder.run(args);
        EXPECT_EQ(run.exit_status, 1) << c.reason;
        EXPECT_NE(run.console.find("Invalid Parameters.\n"), std::string::npos) << c.reason;
        // The whole text is compared, not searched: a second message or a warning beside the
        // refusal would fail the case.
        EXPECT_EQ(run.errors, "hd61dis: " + c.reason + help);
        // Only the input remains, so neither a listing nor g.dot was created before the refusal.
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"p.bin"}) << c.reason;
    }
}

TEST(TraceOptionsE2E, ARunWithoutAnEntryPointIsRefusedWithHowToGiveOne)
{
    TempFolder folder;
    folder.write("p.bin", kProgram);
    // Here /adr gets a start address only. With the execute address left out and neither --entry
    // nor --jump-table given, the trace has nowhere to begin.
    const ToolRun run = folder.run({"p.bin", "/adr", "0x7000", "--trace", "--no-symbols"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors,
              "hd61dis: --trace: no entry point inside the image: give an execute address (/adr "
              "START EXEC), --entry ADDR|NAME or --jump-table FIRST,LAST; try 'hd61dis --help'\n");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"p.bin"});

    // An entry by a symbol-file name, and one by number, are enough.
    folder.write("symbol.h", "GO: EQU &H7000\n");
    // --no-symbols is dropped here, because GO can be resolved only through symbol.h. There is
    // still no execute address, so --entry alone supplies the starting point.
    EXPECT_EQ(folder.run({"p.bin", "/adr", "0x7000", "--trace", "--entry", "GO"}).exit_status, 0);
    EXPECT_EQ(folder.run({"p.bin", "/adr", "0x7000", "--trace", "--entry", "&H7000"}).exit_status,
              0);
}

TEST(TraceOptionsE2E, WarningsGoToStandardErrorAndStrictFailsTheRun)
{
    TempFolder folder;
    folder.write("p.bin", kProgram);
    // A symbol-file area where the call lands, and an entry in the middle
    // of the call.
    folder.write("symbol.h", "  SA &H7006,&H7006\n");
    // The run has two entries. From 0x7000 the three-byte call at 7000 to 7002 is decoded and
    // leads to 7006, which symbol.h marks as data; 0x7001 is the second byte of that same call.
    // Each of the two gives one warning.
    const std::vector<std::string> args = {"p.bin", "/adr", "0x7000", "0x7000", "--trace",
                                           "--entry", "0x7001", "--graph", "p.dot"};
    const ToolRun run = folder.run(args);
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    // The exact comparison fixes the order as well as the wording: the data area comes before the
    // entry inside the instruction, although its address is the higher one.
    EXPECT_EQ(run.errors,
              "hd61dis: warning: p.bin: &H7006: the path reaches a data area; it stops there\n"
              "hd61dis: warning: p.bin: &H7001: the path would decode from inside the "
              "instruction at &H7000; the first decoding stands\n");
    EXPECT_TRUE(folder.exists("p.lst"));

    // The first run left its outputs in the other folder, so the strict run needs its own for the
    // entries check to prove that nothing was written.
    TempFolder strict;
    strict.write("p.bin", kProgram);
    strict.write("symbol.h", "  SA &H7006,&H7006\n");
    std::vector<std::string> strict_args = args;
    strict_args.push_back("--strict");
    const ToolRun failed = strict.run(strict_args);
    EXPECT_EQ(failed.exit_status, 1);
    // The count covers the same two warnings as above. The text is searched for because standard
    // error may hold more than this line.
    EXPECT_NE(failed.errors.find("--strict: 2 warnings; no output is written"), std::string::npos)
        << failed.errors;
    EXPECT_EQ(strict.entries(), (std::vector<std::string>{"p.bin", "symbol.h"}));
}

TEST(TraceOptionsE2E, TheGraphIsWrittenWithTheOtherOutputsOrNotAtAll)
{
    TempFolder folder;
    folder.write("p.bin", kProgram);
    // This older listing serves as a marker: if a failing run replaced or removed it, the later
    // reads would show it.
    folder.write("p.lst", "old listing");
    // The folder "missing" does not exist, so the graph cannot be created while the listing could
    // be. The run must then give up the listing too.
    const ToolRun failed = folder.run({"p.bin", "/adr", "0x7000", "0x7000", "--trace",
                                       "--no-symbols", "--graph", "missing/p.dot"});
    EXPECT_EQ(failed.exit_status, 1);
    EXPECT_NE(failed.console.find("File Create Error.\n"), std::string::npos) << failed.console;
    EXPECT_EQ(folder.read("p.lst"), "old listing");
    // The exact list of entries also rules out a leftover temporary file or a newly made "missing"
    // folder.
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"p.bin", "p.lst"}));

    // The graph is claimed with the run's other outputs: it may be none of
    // them, nor the source.
    const struct {
        std::vector<std::string> args;
        std::string reason;
    } clashes[] = {
        {{"--graph", "p.lst"}, "hd61dis: p.lst: it is also written as p.lst\n"},
        {{"--graph", "x.sym", "--export-symbols", "x.sym"},
         "hd61dis: x.sym: it is also written as x.sym\n"},
        {{"--graph", "p.bin"}, "hd61dis: p.bin: it is the source file\n"},
    };
    // The cases share one folder, which works because each refused run must leave it exactly as it
    // found it.
    for (const auto& clash : clashes) {
        std::vector<std::string> args = {"p.bin", "/adr", "0x7000", "0x7000", "--trace",
                                         "--no-symbols"};
        args.insert(args.end(), clash.args.begin(), clash.args.end());
        const ToolRun refused = folder.run(args);
        EXPECT_EQ(refused.exit_status, 1) << clash.reason;
        EXPECT_NE(refused.console.find("File Create Error.\n"), std::string::npos);
        EXPECT_EQ(refused.errors, clash.reason);
        EXPECT_EQ(folder.read("p.lst"), "old listing");
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"p.bin", "p.lst"}));
    }

    // This run comes last because it succeeds and so replaces the old listing that the checks
    // above rely on. The -v switch is there for the "wrote" lines checked below.
    const ToolRun written = folder.run({"p.bin", "/adr", "0x7000", "0x7000", "--trace",
                                        "--no-symbols", "--graph", "p.dot", "-v"});
    EXPECT_EQ(written.exit_status, 0) << written.errors;
    EXPECT_NE(written.errors.find("hd61dis: wrote p.lst\nhd61dis: wrote p.dot\n"), std::string::npos)
        << written.errors;
    // The call at 7000 gives the single edge. The jump to 7009 adds neither a node nor an edge, as
    // nothing calls that address and it is not an entry here.
    EXPECT_EQ(folder.read("p.dot"),
              crlf("digraph calls {\n"
                   "    node [shape=box, fontname=\"monospace\"];\n"
                   "    n7000 [label=\"START\\n&H7000\"];\n"
                   "    n7006 [label=\"MDL7006\\n&H7006\"];\n"
                   "    n7000 -> n7006;\n"
                   "}\n"));
}

// The shell's own lookup decides, with its output discarded, and status 0 means found. The name
// enters the shell line unquoted, so pass a plain command name.
bool have(const char* program)
{
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A program of many routines, each calling the next two and jumping to a
// third: far more edges than a picture is worth drawing.
std::string many_routines(unsigned count)
{
    std::string bytes;
    for (unsigned i = 0; i < count; ++i) {
        // A routine is ten bytes long, three instructions of three bytes and one closing byte,
        // hence the factor 10; changing its length means changing this too. The base 0x1000 must
        // match the /adr of the run. The modulo wraps the last routines round: with 600, routine
        // 599 calls routine 0 at 0x1000. Addresses must fit 16 bits, which holds up to a count of
        // 6144.
        const auto target = [&](unsigned k) { return 0x1000 + ((i + k) % count) * 10; };
        for (unsigned k = 1; k <= 2; ++k) {
            bytes += '\x77';
            // The low byte goes first, as in kProgram: routine 0 calls 0x100A, stored as 0A 10.
            bytes += static_cast<char>(target(k) & 0xFF);
            bytes += static_cast<char>(target(k) >> 8);
        }
        // The jump goes to the third routine on, which the two routines between also call, so it
        // is a routine in its own right and the jump counts as an edge.
        bytes += '\x37';
        bytes += static_cast<char>(target(3) & 0xFF);
        bytes += static_cast<char>(target(3) >> 8);
        bytes += '\xF8';
    }
    return bytes;
}

TEST(TraceOptionsE2E, GraphvizReadsTheGraph)
{
    if (!have("dot") || !have("gvpr")) {
        GTEST_SKIP() << "graphviz (dot, gvpr) is not installed";
    }
    TempFolder folder;
    folder.write("p.bin", kProgram);
    // ASSERT stops the test here, since dot would have no graph to read after a failed run. The
    // extra entry 0x7009 makes the jump's target an entry as well.
    ASSERT_EQ(folder.run({"p.bin", "/adr", "0x7000", "0x7000", "--trace", "--no-symbols",
                          "--graph", "p.dot", "--entry", "0x7009"})
                  .exit_status,
              0);
    const std::string render = "cd '" + folder.path() + "' && dot -Tsvg p.dot -o p.svg";
    ASSERT_EQ(std::system(render.c_str()), 0);
    EXPECT_NE(folder.read("p.svg").find("<svg"), std::string::npos);

    // A large graph is only parsed: gvpr counts what it read.
    folder.write("m.bin", many_routines(600));
    ASSERT_EQ(folder.run({"m.bin", "/adr", "0x1000", "0x1000", "--trace", "--no-symbols",
                          "--graph", "m.dot", "-q"})
                  .exit_status,
              0);
    // BEG_G runs once when the graph has been read, so the counts are those of Graphviz's own
    // parser and no layout is computed.
    const std::string count = "cd '" + folder.path() +
                              "' && gvpr 'BEG_G { printf(\"%d %d\", nNodes($G), nEdges($G)) }' "
                              "m.dot > counts.txt";
    ASSERT_EQ(std::system(count.c_str()), 0);
    // 600 routines with two calls and one jump each make 1800 edges. The printf writes no newline,
    // so the file must match exactly.
    EXPECT_EQ(folder.read("counts.txt"), "600 1800");
}

}  // namespace
