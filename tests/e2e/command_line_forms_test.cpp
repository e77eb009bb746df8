// The forms of the command line that people type out of habit: options
// before the source, "--" before a source whose name begins with '-', "-"
// for standard input, and the refusals that go with them.
#include <gtest/gtest.h>

#include "support/e2e_support.h"

namespace {

// A folder with the example program and its symbol file.
void fill(const TempFolder& folder)
{
    // The names matter: symbol.h is picked up without an option naming it, so a run that must not
    // use it passes "--no-symbols". RefusedLines compares the folder with exactly these two names,
    // so a file added here must be added there.
    folder.write("demo.bin", example_file("demo.bin"));
    folder.write("symbol.h", example_file("symbol.h"));
}

// Each command line gives what the same words in the order of the
// command-line rules give: console, standard error, status and output.
TEST(CommandLineForms, OptionsMayStandBeforeTheSource)
{
    // The expected result is not spelled out: same_as is run as well, and its results are what
    // args must reproduce. output is the file both runs write.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> same_as;
        std::string output;
    };
    // Where no "-o" or "--output" is given, the output takes its name from the source: demo.bin
    // gives demo.lst, and demo.hex with "/pj". An option's value, such as x.lst after "-o", must
    // not be taken for the source, although it is the first word without a dash.
    const Case cases[] = {
        {"quiet", {"-q", "demo.bin", "/adr", "0x7000"}, {"demo.bin", "/adr", "0x7000", "-q"}, "demo.lst"},
        {"output and value", {"-o", "x.lst", "demo.bin", "/adr", "0x7000", "0x7000"},
         {"demo.bin", "/adr", "0x7000", "0x7000", "-o", "x.lst"}, "x.lst"},
        {"inline value", {"--output=x.s", "--no-symbols", "demo.bin", "/nc", "/adr", "0x7000"},
         {"demo.bin", "/nc", "/adr", "0x7000", "--no-symbols", "--output=x.s"}, "x.s"},
        {"on both sides", {"--symbols", "symbol.h", "demo.bin", "/adr", "0x7000", "--xref"},
         {"demo.bin", "/adr", "0x7000", "--xref", "--symbols", "symbol.h"}, "demo.lst"},
        {"a form", {"--from", "bin", "demo.bin", "/adr", "0x7000", "/pj"},
         {"demo.bin", "--from", "bin", "/adr", "0x7000", "/pj"}, "demo.hex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each run has its own folder, so neither can overwrite or reuse the other's output, and
        // comparing the entries shows a file written under an unexpected name.
        TempFolder folder;
        TempFolder reference;
        fill(folder);
        fill(reference);
        const ToolRun run = folder.run(c.args);
        const ToolRun expected = reference.run(c.same_as);
        // The reference has to succeed first; otherwise two runs refused in the same way would
        // count as equal.
        EXPECT_EQ(expected.exit_status, 0) << expected.errors;
        EXPECT_EQ(run.exit_status, expected.exit_status);
        EXPECT_EQ(run.console, expected.console);
        EXPECT_EQ(run.errors, expected.errors);
        EXPECT_EQ(folder.read(c.output), reference.read(c.output));
        EXPECT_EQ(folder.entries(), reference.entries());
    }
}

TEST(CommandLineForms, AnAssemblerSourceNamedAfterItsForm)
{
    // A round trip: "/nc" turns the binary into demo.s, then "/b" assembles that back, and the
    // bytes must equal the original. The second run needs no "/adr".
    TempFolder folder;
    fill(folder);
    ASSERT_EQ(folder.run({"demo.bin", "/adr", "0x7000", "0x7000", "/nc", "-q"}).exit_status, 0);
    const ToolRun run = folder.run({"--from", "asm", "-q", "demo.s", "/b", "-o", "again.bin"});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(folder.read("again.bin"), folder.read("demo.bin"));
}

TEST(CommandLineForms, DoubleDashEndsTheOptionsBeforeTheSource)
{
    // Without "--" the leading '-' would make the name read as an option, as RefusedLines shows
    // with "-V".
    TempFolder folder;
    folder.write("-lead.bin", example_file("demo.bin"));
    const ToolRun run = folder.run({"--no-symbols", "--", "-lead.bin", "/adr", "0x7000", "-q"});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"-lead.bin", "-lead.lst"}));
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // listing begins with this heading.
    EXPECT_EQ(folder.read("-lead.lst").rfind(kBannerText + " - DISASSEMBLY LIST OF [-lead.bin]\r\n", 0), 0u);
    // After the source "--" is no option.
    const ToolRun after = folder.run({"--", "-lead.bin", "--", "/adr", "0"});
    // The first "--" has done its work once the source is read, so the second is refused by name.
    // This run has no "-q", hence the banner before the message.
    EXPECT_EQ(after.exit_status, 1);
    EXPECT_EQ(after.console, kBanner + "Invalid Parameters.\n");
    EXPECT_EQ(after.errors, "hd61dis: --: no such option; try 'hd61dis --help'\n");
}

TEST(CommandLineForms, StandardInputAsTheSource)
{
    TempFolder folder;
    fill(folder);
    // These two runs read the source by name and leave demo.s and demo.ihex behind, which the
    // cases below use as input or as the expected bytes.
    ASSERT_EQ(folder.run({"demo.bin", "/adr", "0x7000", "0x7000", "/nc", "-q", "-o", "demo.s"}).exit_status, 0);
    ASSERT_EQ(folder.run({"demo.bin", "/adr", "0x7000", "0x7000", "/hex", "-q", "-o", "demo.ihex"}).exit_status, 0);
    const ToolRun listing = folder.run({"demo.bin", "/adr", "0x7000", "-o", "-", "-q"});
    std::string piped_listing = listing.console;
    const std::string named = "[demo.bin]";
    // The heading names the source, so a listing from standard input differs there and shows
    // "[-]". The loop ends because the replacement does not contain the text searched for.
    for (size_t at = piped_listing.find(named); at != std::string::npos; at = piped_listing.find(named)) {
        piped_listing.replace(at, named.size(), "[-]");
    }

    struct Case {
        const char* what;
        std::string input;
        std::vector<std::string> args;
        std::string console;
        std::string output;        // the file written, or empty
        std::string output_bytes;  // what it holds
    };
    // With no file name there is no extension to tell the form: the first two cases are read as
    // raw binary, and the others need "--from". Those two also go without "/adr".
    const Case cases[] = {
        {"raw binary to standard output", "demo.bin", {"-", "/adr", "0x7000", "-o", "-", "-q"}, piped_listing, "", ""},
        {"raw binary converted", "demo.bin", {"-q", "-", "/adr", "0x7000", "0x7000", "/hex", "-o", "p.ihex"}, "",
         "p.ihex", folder.read("demo.ihex")},
        {"a form by name", "demo.ihex", {"--from", "ihex", "-", "/b", "-o", "p.bin", "-q"}, "", "p.bin",
         example_file("demo.bin")},
        {"an assembler source", "demo.s", {"-", "--from", "asm", "/b", "-o", "p.bin", "-q"}, "", "p.bin",
         example_file("demo.bin")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first argument is the name of a file in the folder, not the bytes to feed.
        const ToolRun run = folder.run_fed(c.input, c.args);
        EXPECT_EQ(run.exit_status, 0) << run.errors;
        EXPECT_EQ(run.console, c.console);
        EXPECT_EQ(run.errors, "");
        // The first case sends its listing to standard output, so there is no file to compare.
        if (!c.output.empty()) {
            EXPECT_EQ(folder.read(c.output), c.output_bytes);
        }
    }
    // Standard input gives no name to make the output's from.
    const ToolRun unnamed = folder.run_fed("demo.bin", {"-", "/adr", "0x7000", "--no-symbols"});
    // A name built from "-" would be "-.lst", so the run is refused instead, and the last check
    // makes sure that no such file appears.
    EXPECT_EQ(unnamed.exit_status, 1);
    EXPECT_EQ(unnamed.console, kBanner + "Invalid Source File Name.\n");
    EXPECT_EQ(unnamed.errors, "hd61dis: -: standard input gives the output no name; name the output "
                              "with -o (-o - for standard output)\n");
    EXPECT_FALSE(folder.exists("-.lst"));
}

TEST(CommandLineForms, RefusedLines)
{
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string console;
        std::string errors;
    };
    // The console gets the short message and standard error the exact word at fault. The limit is
    // 16 bits: 65535 is &HFFFF, so 65536 is the first decimal value refused. In the "--quiet" case
    // the option follows the bad switch and still hides the banner, so the rest of the line counts
    // even after an error.
    const Case cases[] = {
        {"unknown option before the source", {"-V", "demo.bin"}, kBanner + "Invalid Parameters.\n",
         "hd61dis: -V: no such option; try 'hd61dis --help'\n"},
        {"option value missing before the source", {"-o"}, kBanner + "Invalid Parameters.\n",
         "hd61dis: -o: a value is missing after -o; try 'hd61dis --help'\n"},
        {"no source after the options", {"--no-symbols", "--"}, kBanner + "Invalid Source File Name.\n",
         "hd61dis: no source file is named; try 'hd61dis --help'\n"},
        {"hexadecimal above 16 bits", {"demo.bin", "/adr", "0x17000"}, kBanner + "Invalid Parameters.\n",
         "hd61dis: 0x17000: value above &HFFFF; try 'hd61dis --help'\n"},
        {"decimal above 16 bits", {"demo.bin", "/adr", "0x7000", "65536"}, kBanner + "Invalid Parameters.\n",
         "hd61dis: 65536: value above &HFFFF; try 'hd61dis --help'\n"},
        {"picture start above 16 bits", {"demo.bin", "/bmp", "&H10000"}, kBanner + "Invalid Parameters.\n",
         "hd61dis: &H10000: value above &HFFFF; try 'hd61dis --help'\n"},
        {"quiet hides the banner", {"-q", "demo.bin", "/Hex"}, "Invalid Parameters.\n",
         "hd61dis: /Hex: switches are all lower or all upper case; try 'hd61dis --help'\n"},
        {"also when it comes later", {"demo.bin", "/x", "--quiet"}, "Invalid Parameters.\n",
         "hd61dis: /x: no such switch; try 'hd61dis --help'\n"},
        {"quiet and no source", {"-q"}, "Invalid Source File Name.\n",
         "hd61dis: no source file is named; try 'hd61dis --help'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        fill(folder);
        const ToolRun run = folder.run(c.args);
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.console, c.console);
        EXPECT_EQ(run.errors, c.errors);
        // A refused line must leave the folder as it was, with no empty or partial output.
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"demo.bin", "symbol.h"}));
    }
}

}  // namespace
