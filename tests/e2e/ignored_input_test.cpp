// What the tool cannot use as given says so on standard error: options
// that do not apply to the source, data areas outside the image, and the
// user's names that an instruction hides. The outputs stay as without the
// warning, the exit status stays 0, and "--strict" fails such a run.
#include <gtest/gtest.h>

#include "support/e2e_support.h"

namespace {

// The example program in every form the cases read, written by the tool.
void fill(const TempFolder& folder)
{
    folder.write("demo.bin", example_file("demo.bin"));
    const std::vector<std::vector<std::string>> conversions = {
        {"demo.bin", "/adr", "0x7000", "0x7000", "/p", "-q"},
        {"demo.bin", "/adr", "0x7000", "0x7000", "/pj", "-q"},
        {"demo.bin", "/adr", "0x7000", "0x7000", "/hex", "-q", "-o", "intel.hex"},
        {"demo.bin", "/adr", "0x7000", "0x7000", "/nc", "-q", "--no-symbols"},
    };
    for (const auto& args : conversions) {
        ASSERT_EQ(folder.run(args).exit_status, 0);
    }
    // ".IHX" holds Intel HEX when it begins with ':', else a raw binary.
    folder.write("intel.ihx", folder.read("intel.hex"));
    folder.write("raw.ihx", example_file("demo.bin"));
}

struct Case {
    const char* what;
    std::string symbols;  // symbol.h, or none when empty
    std::vector<std::string> args;
    std::vector<std::string> same_as;  // the command line that writes the same without a warning
    std::string output;
    std::string errors;
};

void check(const Case& c)
{
    SCOPED_TRACE(c.what);
    TempFolder folder;
    TempFolder reference;
    fill(folder);
    fill(reference);
    if (!c.symbols.empty()) {
        folder.write("symbol.h", c.symbols);
        reference.write("symbol.h", c.symbols);
    }
    const ToolRun run = folder.run(c.args);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, c.errors);
    // With the same symbol file the reference meets the same warnings.
    const ToolRun expected = reference.run(c.same_as);
    EXPECT_EQ(expected.errors, c.symbols.empty() ? "" : run.errors);
    EXPECT_EQ(run.console, expected.console);
    EXPECT_EQ(folder.read(c.output), reference.read(c.output));
    EXPECT_EQ(folder.entries(), reference.entries());

    std::vector<std::string> strict = c.args;
    strict.push_back("--strict");
    TempFolder strict_folder;
    fill(strict_folder);
    if (!c.symbols.empty()) {
        strict_folder.write("symbol.h", c.symbols);
    }
    const ToolRun failed = strict_folder.run(strict);
    EXPECT_EQ(failed.exit_status, c.errors.empty() ? 0 : 1);
    EXPECT_NE(failed.errors.find(c.errors), std::string::npos) << failed.errors;
}

TEST(IgnoredInput, OptionsThatDoNotApplyToTheSource)
{
    const std::string hex_rule = "/adr values after the first are ignored: the first is the "
                                 "execute address, and the lines give the rest\n";
    const Case cases[] = {
        {"/adr with a PBF source", "", {"demo.pbf", "/adr", "0x1000", "-q"}, {"demo.pbf", "-q"}, "demo.lst",
         "hd61dis: warning: demo.pbf: the /adr values are ignored: the PBF header gives the addresses\n"},
        {"a second /adr value for PJ HEX", "", {"demo.hex", "/adr", "0x7003", "0x7000", "-q"},
         {"demo.hex", "/adr", "0x7003", "-q"}, "demo.lst", "hd61dis: warning: demo.hex: " + hex_rule},
        {"a second /adr value for Intel HEX", "", {"intel.hex", "/adr", "0x7003", "0", "0", "/b", "-o", "p.bin"},
         {"intel.hex", "/adr", "0x7003", "/b", "-o", "p.bin"}, "p.bin", "hd61dis: warning: intel.hex: " + hex_rule},
        {"--skip with a PBF source", "", {"demo.pbf", "--skip", "4", "-q"}, {"demo.pbf", "-q"}, "demo.lst",
         "hd61dis: warning: --skip: demo.pbf is not read as a raw binary; the option is ignored\n"},
        {"--length with a HEX source", "", {"demo.hex", "--length", "0x10", "/b", "-q"}, {"demo.hex", "/b", "-q"},
         "demo.hx",
         "hd61dis: warning: --length: demo.hex is not read as a raw binary; the option is ignored\n"},
        {"both with an assembler source", "", {"demo.s", "--from", "asm", "--skip", "1", "--length", "2", "/b", "-o", "p.bin"},
         {"demo.s", "--from", "asm", "/b", "-o", "p.bin"}, "p.bin",
         "hd61dis: warning: --skip: demo.s is not read as a raw binary; the option is ignored\n"
         "hd61dis: warning: --length: demo.s is not read as a raw binary; the option is ignored\n"},
        {"--skip with an .ihx source of Intel HEX", "", {"intel.ihx", "--skip", "4", "/b", "-o", "p.bin"},
         {"intel.ihx", "/b", "-o", "p.bin"}, "p.bin",
         "hd61dis: warning: --skip: intel.ihx is not read as a raw binary; the option is ignored\n"},
        {"--skip with a raw .ihx source cuts it", "", {"raw.ihx", "/adr", "0x7000", "--skip", "1", "-o", "out.lst", "-q"},
         {"raw.ihx", "--from", "bin", "/adr", "0x7000", "--skip", "1", "-o", "out.lst", "-q"}, "out.lst", ""},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST(IgnoredInput, DataAreasOutsideTheImage)
{
    const Case cases[] = {
        // "-" subtracts: the area is one word at &HFFFD.
        {"an end read as a subtraction", "TAB: SAW &H701C-&H701F\n", {"demo.bin", "/adr", "0x7000", "-q"},
         {"demo.bin", "/adr", "0x7000", "-q"}, "demo.lst",
         "hd61dis: warning: symbol.h:1: the data area &HFFFD-&HFFFE lies outside the image (&H7000-&H702D)\n"},
        {"partly below and partly above", "; areas\nLOW: SA &H6FF0,&H7001\n SAS &H7020,&H7030\n",
         {"demo.bin", "/adr", "0x7000", "-q"}, {"demo.bin", "/adr", "0x7000", "-q"}, "demo.lst",
         "hd61dis: warning: symbol.h:2: the data area &H6FF0-&H7001 lies partly outside the image (&H7000-&H702D)\n"
         "hd61dis: warning: symbol.h:3: the data area &H7020-&H7030 lies partly outside the image (&H7000-&H702D)\n"},
        {"the last word of the address space", "W: SAW &HFFFF\n", {"demo.bin", "/adr", "0xFFD2", "-q"},
         {"demo.bin", "/adr", "0xFFD2", "-q"}, "demo.lst",
         "hd61dis: warning: symbol.h:1: the data area &HFFFF-&H10000 lies partly outside the image (&HFFD2-&HFFFF)\n"},
        // Lines that a false #IF skips are not read, so nothing is said.
        {"inside a false #IF", "#IF 0\nTAB: SAW &H701C-&H701F\n#ENDIF\n", {"demo.bin", "/adr", "0x7000", "-q"},
         {"demo.bin", "/adr", "0x7000", "-q", "--no-symbols"}, "demo.lst", ""},
    };
    for (const Case& c : cases) {
        check(c);
    }
    // An end before its start stays a faulty line.
    TempFolder folder;
    fill(folder);
    folder.write("symbol.h", "TAB: SAW &H701F,&H701C\n");
    const ToolRun run = folder.run({"demo.bin", "/adr", "0x7000", "-q"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.console, "ERROR CODE:012 Illegal Operand\n TAB: SAW &H701F,&H701C\nSymbol read error.\n");
}

TEST(IgnoredInput, NamesInsideAnInstruction)
{
    // LD $0,5 at &H7000 takes three bytes; CAL PRINT at &H7003 too.
    const std::string names = "MID: EQU &H7001 ; a byte of the operand\n"
                              "AREA: SA &H7004,&H7005\n"
                              " SAW &H7007\n"
                              "EDGE: EQU &H7003\n";
    const Case cases[] = {
        {"a label and areas", names, {"demo.bin", "/adr", "0x7000", "-q"}, {"demo.bin", "/adr", "0x7000", "-q"},
         "demo.lst",
         "hd61dis: warning: symbol.h:1: MID (&H7001) lies inside the instruction at &H7000\n"
         "hd61dis: warning: symbol.h:2: AREA (&H7004) lies inside the instruction at &H7003\n"
         "hd61dis: warning: symbol.h:2: the data area at &H7004 begins inside the instruction at &H7003; its "
         "first bytes are listed with the instruction\n"
         "hd61dis: warning: symbol.h:3: the data area at &H7007 begins inside the instruction at &H7006; its "
         "first bytes are listed with the instruction\n"},
        // "/lo" names such labels as offsets from the instruction.
        {"labels named as offsets", "MID: EQU &H7001\n", {"demo.bin", "/adr", "0x7000", "/lo", "-q"},
         {"demo.bin", "/adr", "0x7000", "/lo", "-q"}, "demo.lst", ""},
        {"in a source file", "MID: EQU &H7013\n", {"demo.bin", "/adr", "0x7000", "/nc", "-q"},
         {"demo.bin", "/adr", "0x7000", "/nc", "-q"}, "demo.s",
         "hd61dis: warning: symbol.h:1: MID (&H7013) lies inside the instruction at &H7012\n"},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

}  // namespace
