/*
 * Prints the help text and the version line to a stream the caller chooses. The switch list comes
 * from kSwitches, declared elsewhere, and the option list from the table here; both are printed in
 * table order between fixed paragraphs on sources, symbol files, numbers and exit status. Nothing
 * here parses the command line, so a new option needs its own row in this table to show up in the
 * help.
 */
#include "app/usage.h"

#include "app/console.h"
#include "app/long_options.h"
#include "app/switch_table.h"

#ifndef HD61_VERSION
// Used only when the build does not define the version, so that print_version still has a string
// to print.
#define HD61_VERSION "unknown"
#endif

namespace {

// One line of the option list. A row with empty names continues the help of the row above it, as
// under --from, so the two have to stay next to each other.
struct OptionHelp {
    const char* names;
    const char* help;
};

const OptionHelp kOptionHelp[] = {
    {"-o, --output FILE", "name the listing, source or conversion file; - for standard output"},
    {"--symbols FILE", "read this symbol file instead of ./symbol.h (it must exist)"},
    {"--no-symbols", "read no symbol file"},
    {"--from FORM", "read the source as FORM whatever its extension:"},
    {"", "bin pbf bas pj ihex txt bmp xxd, or asm to assemble a source"},
    {"--skip N, --length N", "read a raw binary from byte N, at most N bytes"},
    {"-q, --quiet", "no banner and no progress lines (errors and warnings stay)"},
    {"-v, --verbose", "also name every file read and written"},
    {"--strict", "a warning fails the run: exit status 1, no output"},
    {"--charset SET", "character column of the listing: raw (default), ascii, utf8"},
    {"--eol lf", "end the lines of the listing and source file with LF"},
    {"--xref", "every label line lists the lines that call, jump to or refer to it"},
    {"--export-symbols FILE", "write every label and data area as a symbol file"},
    {"--map-order ORDER", "the listing's map list by address or by name"},
    {"--verify", "with /nc: assemble the source again and compare it with the image"},
    {"--exact", "with /nc: write a source that assembles to every byte of the image"},
    {"--trace", "the code is what the entry points reach; every other byte is data"},
    {"--entry ADDR|NAME", "with --trace: one more entry point (repeatable)"},
    {"--jump-table F,L", "with --trace: bytes F..L hold words that are entry points"},
    {"--graph FILE", "with --trace: write the call graph as a Graphviz DOT file"},
    {"-h, --help", "this text"},
    {"--version", "the version"},
};

}  // namespace

void print_usage(std::ostream& out)
{
    // The first string of each call is a format, so a percent sign meant literally in these
    // paragraphs would have to be doubled. Help texts from the tables are passed as arguments and
    // need no such care.
    print_console(out, "Usage: hd61dis SOURCE [switches] [options]\n");
    print_console(out, "Disassembles an HD61700 image into SOURCE.lst (or .s with /nc), or converts it.\n");
    print_console(out, "Sources by extension: .PBF .BAS .TXT .BMP; .HEX and .HX are PJ HEX, or Intel HEX\n"
                       "when they begin with ':'; anything else is a raw binary.\n");
    print_console(out, "Raw binaries, text dumps, BASIC DATA and BMP pictures need /adr START [EXEC];\n"
                       "for HEX sources the first /adr value is the execute address.\n");
    print_console(out, "Switches (all lower or all upper case):\n");
    // Only the lower-case spelling is listed; the heading above tells the reader that upper case
    // works as well.
    for (const auto& entry : kSwitches) {
        print_console(out, "  %-6s %s\n", entry.lower, entry.help);
    }
    print_console(out, "Options (before or after SOURCE; -- before SOURCE ends them;\n"
                       "SOURCE - reads standard input and needs -o):\n");
    for (const auto& option : kOptionHelp) {
        // The width of 21 is that of the longest entry, --export-symbols FILE. A longer one would
        // not be cut but would push its help text out of the column, so the width has to grow with
        // it. Empty names print as 21 spaces, which lines up a continued help text.
        print_console(out, "  %-21s %s\n", option.names, option.help);
    }
    print_console(out, "Symbol file: lines NAME: EQU expr name addresses; SA, SAW, SAS, SAB start,end,size\n"
                       "mark bytes, words, strings and bit patterns as data; #IF/#ELSE/#ENDIF select lines.\n");
    print_console(out, "Numbers: decimal, &H or 0x hexadecimal, &B binary, \"c\" or \"cc\";\n"
                       "quote &H in a shell (\"&H7000\"), where & starts a background job.\n");
    print_console(out, "Exit status: 0 after a disassembly or a conversion, 1 after a failure.\n");
}

void print_version(std::ostream& out)
{
    print_console(out, "hd61dis %s\n", HD61_VERSION);
}
