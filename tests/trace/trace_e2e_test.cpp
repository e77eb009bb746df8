// "--trace" through the real binary on generated programs of known layout:
// routines that call and jump to each other, with messages, tables, random
// bytes and bit patterns between them. The programs are assembled by the
// tool's own assembler, which tells for every byte the line that made it,
// so every byte of the listing can be checked against the layout.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "asm/assembler.h"
#include "support/e2e_support.h"

namespace {

// Has to agree with the "ORG &H7000" line that generate writes and with the 0x7000 arguments of
// the runs, because the checks turn an offset in the image into an address by adding this value.
// The word-wide test moves its program to 0 and works in offsets instead.
constexpr uint16_t kOrigin = 0x7000;

// A generated program: its source, and per source line (from 1) whether it
// is an instruction.
struct Program {
    std::string source;
    std::vector<bool> code_line{false};
    std::vector<std::string> jump_tables;  // "--jump-table" values
    std::set<std::string> data_targets;    // names that LDW refers to
    // One call must add one source line: a newline inside text would leave the flags behind the
    // assembler's line numbers, and the later bytes would be checked against the wrong kind.
    void line(const std::string& text, bool code)
    {
        source += text + "\n";
        code_line.push_back(code);
    }
};

// Takes a raw random number, since the mask keeps the low eight bits: 0x1A3 gives "&HA3". That is
// four characters and a terminator, within the eight of the buffer.
std::string hex_byte(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "&H%02X", value & 0xFF);
    return text;
}

// The data after routine index: a message, random bytes or bit patterns,
// named D<index>.
void data_block(std::mt19937& random, Program& program, int index)
{
    // The name is what an LDW in the next routine may load, and the tests find the block again by
    // the text before the colon. All three kinds are added as lines that are not code.
    const std::string name = "D" + std::to_string(index);
    switch (random() % 3) {
    case 0: {
        const char* messages[] = {"HELLO WORLD", "PRESS ANY KEY TO GO ON", "ERR", "A-Z 0-9 ok",
                                  "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG, TWICE"};
        program.line(name + ": DB \"" + messages[random() % 5] + "\"", false);
        break;
    }
    case 1: {
        std::string bytes = name + ": DB ";
        // From 1 to 12 bytes, so the DB line is never left without an operand.
        const int count = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) {
            bytes += (i ? "," : "") + hex_byte(random());
        }
        program.line(bytes, false);
        break;
    }
    default:
        program.line(name + ": DB &B01010101,&B11110000,&B00111100", false);
    }
}

// Routines R0 (the execute address) to R(n-1). Each later routine is called
// or jumped to by an earlier one, or listed in the jump table T<i> that
// stands before it.
Program generate(std::mt19937& random, int routines, bool tables = true)
{
    // Holds, per routine, the calls and jumps its body must contain. It is filled before any text
    // is written, because a routine's body may have to reach several later ones.
    std::vector<std::vector<std::string>> reaches(static_cast<size_t>(routines));
    std::vector<bool> tabled(static_cast<size_t>(routines));
    // R0 is left out: it needs nothing to reach it, and without a table in front it stands exactly
    // at the origin, where the runs are told to start.
    for (int i = 1; i < routines; ++i) {
        const std::string target = "R" + std::to_string(i);
        if (random() % 4 == 0 && tables) {
            tabled[static_cast<size_t>(i)] = true;
        } else {
            // The modulus picks an index from 0 to i-1, so R3 is reached from R0, R1 or R2.
            // Following these links back, or a table on the way, always ends at a starting point
            // of the trace, so no routine is left unreached. JP Z is conditional, so the
            // instructions after it are reached as well.
            reaches[random() % static_cast<size_t>(i)].push_back(
                (random() % 2 ? "CAL " : "JP Z,") + target);
        }
    }
    Program program;
    program.line("ORG &H7000", false);
    program.line("START R0", false);
    for (int i = 0; i < routines; ++i) {
        if (tabled[static_cast<size_t>(i)]) {
            const std::string table = "T" + std::to_string(i);
            // Two words, hence four bytes: the routine that nothing else may reach, and R0, which
            // is known already.
            program.line(table + ": DW R" + std::to_string(i) + ",R0", false);
            // Keeps the label and not an address, as addresses exist only after assembly;
            // trace_arguments turns the label into a range.
            program.jump_tables.push_back(table);
        }
        // A label on its own line makes no bytes, so its false flag is not looked up for any byte.
        program.line("R" + std::to_string(i) + ":", false);
        std::vector<std::string> body = reaches[static_cast<size_t>(i)];
        // None of these ends a path, and neither do the calls, conditional jumps and LDW that join
        // them. An instruction that does end one would make whatever the shuffle puts behind it
        // unreachable, and the tests expect all code lines to be listed as code.
        const char* plain[] = {"LD $0,5", "SB $0,1", "NOP", "CAL &HF000", "TRP", "LD $2,65"};
        for (int k = static_cast<int>(random() % 5); k > 0; --k) {
            body.push_back(plain[random() % 6]);
        }
        // Refers back to the block behind the routine before this one, so R0 has nothing to load.
        if (random() % 3 == 0 && i > 0) {
            const std::string message = "D" + std::to_string(i - 1);
            body.push_back("LDW $1," + message);
            // Remembered because a label inside data is accepted just at such blocks.
            program.data_targets.insert(message);
        }
        // The standard does not fix how std::shuffle uses the generator, so one seed can give
        // different programs under different standard libraries.
        std::shuffle(body.begin(), body.end(), random);
        for (const std::string& instruction : body) {
            program.line("    " + instruction, true);
        }
        // An unconditional end, so that the path does not run on into the data block that follows.
        // R0 always takes RTN, since JP R0 there would jump to itself.
        program.line(i > 0 && random() % 4 == 0 ? "    JP R0" : "    RTN", true);
        data_block(random, program, i);
    }
    return program;
}

// line_of_byte is indexed by offset in the image and holds source lines counted from 1; it is the
// layout that the listings are held against.
struct Assembled {
    WorkImage image;
    std::vector<uint32_t> line_of_byte;
    std::map<std::string, uint16_t> names;
};

Assembled assemble(const Program& program)
{
    static const InstructionEncoder encoder;
    AssemblyRequest request;
    request.text = program.source;
    const AssemblyResult result = assemble_source(request, encoder);
    // Not fatal, as GoogleTest's ASSERT macros need a function that returns void. After a failure
    // here the caller still goes on with the result, so later failures may just follow from this
    // one.
    EXPECT_TRUE(result.ok) << result.message << " at line " << result.error_line << "\n"
                           << program.source;
    return Assembled{result.image, result.line_of_byte, {}};
}

std::string bytes_of(const WorkImage& image)
{
    // Built from iterators, so zero bytes in the image are kept and do not end the string.
    return std::string(image.bytes.begin(), image.bytes.end());
}

// What a listing says of each byte: the addresses of its instruction lines
// and data lines, with the bytes each covers, and its label lines.
struct ListingView {
    std::set<uint16_t> instruction_starts;
    std::set<uint16_t> code_bytes;
    std::set<uint16_t> data_bytes;
    std::map<uint16_t, std::string> labels;
};

// Empty parts in the middle are kept, but nothing is added after a final separator, and empty text
// gives no parts at all. "a\t\tb\t" gives "a", "" and "b". Callers therefore check the number of
// fields before they use an index.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

// Works on lines such as "7000: 771570", a tab, the characters, two tabs, "CAL": after the
// address, field 0 is the hex, field 1 the characters, field 2 empty and field 3 the mnemonic or
// label.
ListingView view_of(const std::string& listing)
{
    ListingView view;
    for (std::string line : split(listing, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Four characters, a colon and a space mark a line of the body; the header, the map list
        // and the code map do not have that form and are passed over.
        if (line.size() < 6 || line[4] != ':' || line[5] != ' ') continue;
        const uint16_t address = static_cast<uint16_t>(std::stoul(line.substr(0, 4), nullptr, 16));
        const std::vector<std::string> fields = split(line.substr(6), '\t');
        const std::string hex = fields.empty() ? "" : fields[0];
        // No hex means a label line, with the name in the field where other lines have the
        // mnemonic. Of two labels at one address the later one stays in the map.
        if (hex.empty()) {
            std::string name = fields.size() > 3 ? fields[3] : "";
            if (!name.empty() && name.back() == ':') name.pop_back();
            view.labels[address] = name;
            continue;
        }
        const std::string mnemonic = fields.size() > 3 ? fields[3] : "";
        // An empty mnemonic is the continuation of a longer data line: "HELLO" is listed as four
        // bytes with DB and then a line for "O" with no mnemonic.
        const bool data = mnemonic.empty() || mnemonic == "DB" || mnemonic == "DW";
        if (!data) view.instruction_starts.insert(address);
        // Two hex digits per byte, so "771570" at 7000 covers 7000 to 7002.
        for (size_t k = 0; k < hex.size() / 2; ++k) {
            (data ? view.data_bytes : view.code_bytes).insert(static_cast<uint16_t>(address + k));
        }
    }
    return view;
}

std::vector<std::string> trace_arguments(const Program& program, const Assembled& assembled)
{
    std::vector<std::string> args = {"p.bin", "/adr", "0x7000", "0x7000", "--trace",
                                     "--no-symbols", "--charset", "ascii"};
    for (const std::string& table : program.jump_tables) {
        // The table's line is found by its label's first byte.
        for (uint32_t offset = 0; offset < assembled.line_of_byte.size(); ++offset) {
            const uint32_t line = assembled.line_of_byte[offset];
            // A search from position 0 that must match there is a prefix test, and the colon keeps
            // T1 from matching T10. Source lines count from 1, the split ones from 0.
            if (split(program.source, '\n')[line - 1].rfind(table + ":", 0) == 0) {
                // Goes on to the last byte made by the same line, because the range given to the
                // option includes its end: a table of two words at offset 0x11 becomes
                // "0x7011,0x7014", which with its terminator fits the 16 characters.
                uint32_t last = offset;
                while (last + 1 < assembled.line_of_byte.size() &&
                       assembled.line_of_byte[last + 1] == line) {
                    ++last;
                }
                char value[16];
                std::snprintf(value, sizeof value, "0x%04X,0x%04X", kOrigin + offset,
                              kOrigin + last);
                args.push_back("--jump-table");
                args.push_back(value);
                break;
            }
        }
    }
    return args;
}

TEST(TraceE2E, EveryByteOfAGeneratedProgramIsWhatItsLayoutMadeIt)
{
    // The seed also sets the size, from 4 routines (seed 9) to 12 (seed 8).
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        const Program program = generate(random, 4 + static_cast<int>(seed % 9));
        const Assembled assembled = assemble(program);
        TempFolder folder;
        folder.write("p.bin", bytes_of(assembled.image));
        const ToolRun run = folder.run(trace_arguments(program, assembled));
        ASSERT_EQ(run.exit_status, 0) << run.console << run.errors;
        EXPECT_EQ(run.errors, "") << "seed " << seed;
        const ListingView view = view_of(folder.read("p.lst"));

        std::set<uint16_t> starts;
        std::set<uint16_t> data_targets;
        const std::vector<std::string> lines = split(program.source, '\n');
        for (uint32_t offset = 0; offset < assembled.line_of_byte.size(); ++offset) {
            const uint32_t line = assembled.line_of_byte[offset];
            const uint16_t address = static_cast<uint16_t>(kOrigin + offset);
            const bool code = program.code_line[line];
            // A byte begins its line when the byte before came from another line; for code lines
            // that is where the listing must begin an instruction.
            const bool first = offset == 0 || assembled.line_of_byte[offset - 1] != line;
            if (code && first) starts.insert(address);
            // Together with the next check this demands that each byte is listed, and as one kind
            // only: a byte missing from the listing fails one of the two, and a byte listed as
            // both fails the other.
            EXPECT_EQ(view.code_bytes.count(address), code ? 1u : 0u)
                << "seed " << seed << " &H" << std::hex << address << ": " << lines[line - 1];
            EXPECT_EQ(view.data_bytes.count(address), code ? 0u : 1u)
                << "seed " << seed << " &H" << std::hex << address << ": " << lines[line - 1];
            // For "D3: DB ..." this is "D3". An instruction line has no colon, so the whole line
            // is taken, and that matches no data name.
            const std::string head = lines[line - 1].substr(0, lines[line - 1].find(':'));
            if (first && program.data_targets.count(head)) data_targets.insert(address);
        }
        EXPECT_EQ(view.instruction_starts, starts) << "seed " << seed;
        // No generated label in data, unless traced code refers to it there.
        for (const auto& [address, name] : view.labels) {
            // Allows a label at the first byte of a block that an LDW loads. One in the middle of
            // a block, or on a jump table, fails.
            if (view.data_bytes.count(address)) {
                EXPECT_EQ(data_targets.count(address), 1u)
                    << "seed " << seed << ": " << name << " in data";
            }
        }
    }
}

TEST(TraceE2E, TheSourceAssemblesBackAndTheExactSourceGivesEveryByte)
{
    std::mt19937 random(77);
    const Program program = generate(random, 10);
    const Assembled assembled = assemble(program);
    TempFolder folder;
    folder.write("p.bin", bytes_of(assembled.image));
    std::vector<std::string> args = trace_arguments(program, assembled);
    args.push_back("/nc");
    args.push_back("--verify");
    const ToolRun verified = folder.run(args);
    ASSERT_EQ(verified.exit_status, 0) << verified.console << verified.errors;
    EXPECT_NE(verified.console.find("Verified: "), std::string::npos) << verified.console;
    const std::string source = folder.read("p.s");
    EXPECT_NE(source.find(";&H7000-"), std::string::npos) << source;

    // Random bytes, traced from their start, through an exact source.
    std::mt19937 bytes_random(5);
    std::string image(3000, '\0');
    // The cast keeps the low eight bits of each random number, so all byte values can occur,
    // including zero.
    for (char& byte : image) byte = static_cast<char>(bytes_random());
    folder.write("r.bin", image);
    const ToolRun exact = folder.run({"r.bin", "/adr", "0x7000", "0x7000", "--trace", "/nc",
                                      "--exact", "--verify", "--no-symbols", "-q"});
    ASSERT_EQ(exact.exit_status, 0) << exact.console << exact.errors;
    // Assembles the source that the run before wrote, without the original at hand, so the
    // comparison below does not rest on what --verify reports.
    const ToolRun back = folder.run({"r.s", "--from", "asm", "/b", "-o", "back.bin", "-q"});
    ASSERT_EQ(back.exit_status, 0) << back.console << back.errors;
    EXPECT_TRUE(folder.read("back.bin") == image);
}

// The listing's body: from the header to the completion line.
std::string body_of(const std::string& listing)
{
    // The search for the end starts from the blank line before the completion text, so the last
    // line's own line end stays in the body, while the map list behind it is left out. If that
    // text is missing, substr takes everything up to the end of the listing.
    const size_t first = listing.find('\n');
    const size_t end = listing.find("\r\nDISASSEMBLY COMPLETE");
    return listing.substr(first, end - first);
}

TEST(TraceE2E, TheExportedSymbolsGiveTheSameBodyWithoutTrace)
{
    for (unsigned seed = 20; seed < 24; ++seed) {
        std::mt19937 random(seed);
        const Program program = generate(random, 8);
        const Assembled assembled = assemble(program);
        TempFolder folder;
        folder.write("p.bin", bytes_of(assembled.image));
        std::vector<std::string> args = trace_arguments(program, assembled);
        args.insert(args.end(), {"--export-symbols", "p.sym", "-o", "traced.lst"});
        const ToolRun traced = folder.run(args);
        ASSERT_EQ(traced.exit_status, 0) << traced.errors;
        const std::string exported = folder.read("p.sym");
        EXPECT_NE(exported.find("\tSAS\t"), std::string::npos) << exported;
        // Tables are drawn at random, so a seed may give a program without any; SAW is expected
        // just when there is one.
        if (!program.jump_tables.empty()) {
            EXPECT_NE(exported.find("\tSAW\t"), std::string::npos) << exported;
        }
        // Gets neither --trace nor --jump-table, so what the first run found out can reach this
        // one only through p.sym.
        const ToolRun plain = folder.run({"p.bin", "/adr", "0x7000", "0x7000", "--symbols",
                                          "p.sym", "--charset", "ascii", "-o", "plain.lst"});
        ASSERT_EQ(plain.exit_status, 0) << plain.errors;
        EXPECT_EQ(body_of(folder.read("plain.lst")), body_of(folder.read("traced.lst")))
            << "seed " << seed;
    }
}

TEST(TraceE2E, AWordWideProgramIsTracedAtTheListingsAddresses)
{
    for (unsigned seed = 30; seed < 36; ++seed) {
        std::mt19937 random(seed);
        // Without tables every later routine is called or jumped to, so --entry 0 is enough to
        // reach them all and no table ranges have to be given.
        Program program = generate(random, 5 + static_cast<int>(seed % 4), false);
        // The text replaced is ten characters long and stays one line, so the flags in code_line
        // still fit the source.
        program.source.replace(program.source.find("ORG &H7000"), 10, "ORG 0");
        static const InstructionEncoder encoder;
        AssemblyRequest request;
        request.text = program.source;
        request.word_area_end = 0xFFFF;
        const AssemblyResult assembled = assemble_source(request, encoder);
        ASSERT_TRUE(assembled.ok) << assembled.message << " at " << assembled.error_line;
        TempFolder folder;
        folder.write("p.bin", bytes_of(assembled.image));
        const ToolRun run = folder.run({"p.bin", "/adr", "0", "/w", "--trace", "--entry", "0",
                                        "--no-symbols", "--charset", "ascii"});
        ASSERT_EQ(run.exit_status, 0) << run.console << run.errors;
        EXPECT_EQ(run.errors, "") << "seed " << seed;
        // Every address of the word-wide listing stands for the two bytes
        // at twice its value.
        std::set<uint32_t> code_offsets;
        std::set<uint32_t> data_offsets;
        for (std::string line : split(folder.read("p.lst"), '\n')) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.size() < 6 || line[4] != ':' || line[5] != ' ') continue;
            const std::vector<std::string> fields = split(line.substr(6), '\t');
            if (fields.empty() || fields[0].empty()) continue;
            const uint32_t address = std::stoul(line.substr(0, 4), nullptr, 16);
            // With no tables in these programs, DB is the one mnemonic taken as data; any other
            // line that has bytes counts as code.
            const bool data = fields.size() > 3 && fields[3] == "DB";
            // Just the start is doubled, as the bytes of a line follow each other in the file:
            // three bytes at address 3 are offsets 6, 7 and 8.
            for (size_t k = 0; k < fields[0].size() / 2; ++k) {
                (data ? data_offsets : code_offsets).insert(2 * address + k);
            }
        }
        for (uint32_t offset = 0; offset < assembled.line_of_byte.size(); ++offset) {
            const bool code = program.code_line[assembled.line_of_byte[offset]];
            EXPECT_EQ(code_offsets.count(offset), code ? 1u : 0u)
                << "seed " << seed << " offset " << offset;
            EXPECT_EQ(data_offsets.count(offset), code ? 0u : 1u)
                << "seed " << seed << " offset " << offset;
        }
    }
}

// A program with one of each: a call to a routine, a jump table entry, a
// message that LDW loads, and a call into the ROM.
const char* const kSmallProgram =
    "ORG &H7000\n"
    "START MAIN\n"
    "MAIN: CAL PUT\n"
    "    LDW $1,MSG\n"
    "    CAL &HF000\n"
    "    JP ($1)\n"
    "MSG: DB \"HELLO\"\n"
    "TBL: DW PUT,ALT\n"
    "PUT: RTN\n"
    "    DB &H12\n"
    "ALT: JP PUT\n";

// The layout the tests below spell out is MAIN at 7000, MSG at 700C, TBL at 7011, PUT at 7015, ALT
// at 7017 and the last byte at 7019. A change to the program's text moves these, and the table
// range and expected texts have to follow.
WorkImage small_image()
{
    static const InstructionEncoder encoder;
    AssemblyRequest request;
    request.text = kSmallProgram;
    const AssemblyResult result = assemble_source(request, encoder);
    EXPECT_TRUE(result.ok) << result.message;
    return result.image;
}

TEST(TraceE2E, TheListingOfASmallProgramAndItsCodeMap)
{
    TempFolder folder;
    folder.write("p.bin", bytes_of(small_image()));
    const ToolRun run = folder.run({"p.bin", "/adr", "0x7000", "0x7000", "--trace",
                                    "--jump-table", "0x7011,0x7014", "--no-symbols", "--charset",
                                    "ascii", "--graph", "p.dot"});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    // Words are stored low byte first, so 1570 is 7015. Nothing but the table leads to 7017,
    // because JP ($1) does not tell its target; the byte at 7016 is reached by nothing and stays
    // data. The totals add up to the 26 bytes of the image: 12 + 1 + 3 = 16 of code, and 5 + 4 + 1
    // = 10 of data, 4 of them in the table.
    EXPECT_EQ(folder.read("p.lst"),
              crlf(kBannerText + " - DISASSEMBLY LIST OF [p.bin]\n"
                   "7000: \t\t\tSTART:\t\n"
                   "7000: 771570\t\"w.p\"\t\tCAL\tMDL7015\n"
                   "7003: D1010C70\t\"...p\"\t\tLDW\t$1,DAT700C\n"
                   "7007: 7700F0\t\"w..\"\t\tCAL\t&HF000\n"
                   "700A: DF01\t\"..\"\t\tJP\t($1)\n"
                   "700C: \t\t\tDAT700C:\n"
                   "700C: 48454C4C\t\"HELL\"\t\tDB\t\"HELLO\"\n"
                   "7010: 4F\t\"O\"\t\t\t\n"
                   "7011: 1570\t\".p\"\t\tDW\tMDL7015\n"
                   "7013: 1770\t\".p\"\t\tDW\tLBL7017\n"
                   "7015: \t\t\tMDL7015:\n"
                   "7015: F7\t\".\"\t\tRTN\t\n"
                   "7016: 12\t\".\"\t\tDB\t&H12\n"
                   "7017: \t\t\tLBL7017:\n"
                   "7017: 371570\t\"7.p\"\t\tJP\tMDL7015\n"
                   "\n"
                   "DISASSEMBLY COMPLETE\n"
                   "\n" +
                   kBannerText +
                   " - MAP LIST OF [p.bin]\n"
                   " LABEL           : ADDRESS(hex)    LABEL           : ADDRESS(hex)\n"
                   "------------------------------------------------------------------\n"
                   " START           :   7000h         MDL7015         :   7015h\n"
                   " LBL7017         :   7017h         DAT700C         :   700Ch\n"
                   "\n"
                   " START ADDRESS   = 7000h\n"
                   " END ADDRESS     = 7019h\n"
                   " EXECUTE ADDRESS = 7000h\n"
                   "\n"
                   " CODE MAP\n"
                   "&H7000-&H700B code\n"
                   "&H700C-&H7010 data\n"
                   "&H7011-&H7014 jump table\n"
                   "&H7015-&H7015 code\n"
                   "&H7016-&H7016 data\n"
                   "&H7017-&H7019 code\n"
                   " CODE BYTES      = 16\n"
                   " DATA BYTES      = 10 (JUMP TABLES 4)\n"
                   " ENTRY POINTS    = 3\n"));
    // Solid edges are calls and dashed ones jumps. F000 lies outside the image and gets a grey
    // node. ALT has a node but no edge leading to it, since neither the table nor JP ($1) draws
    // one.
    EXPECT_EQ(folder.read("p.dot"),
              crlf("digraph calls {\n"
                   "    node [shape=box, fontname=\"monospace\"];\n"
                   "    n7000 [label=\"START\\n&H7000\"];\n"
                   "    n7015 [label=\"MDL7015\\n&H7015\"];\n"
                   "    n7017 [label=\"LBL7017\\n&H7017\"];\n"
                   "    nF000 [label=\"&HF000\", style=filled, color=grey, fillcolor=lightgrey];\n"
                   "    n7000 -> n7015;\n"
                   "    n7000 -> nF000;\n"
                   "    n7017 -> n7015 [style=dashed];\n"
                   "}\n"));
}

TEST(TraceE2E, TheSourceEndsWithTheCodeMapAsCommentsAndXrefNamesTheTracedCallers)
{
    TempFolder folder;
    folder.write("p.bin", bytes_of(small_image()));
    const std::vector<std::string> args = {"p.bin",        "/adr",         "0x7000",
                                           "0x7000",       "--trace",      "--jump-table",
                                           "0x7011,0x7014", "--no-symbols"};
    std::vector<std::string> source_args = args;
    // With --eol lf the source can be compared with plain "\n" text; the listing made further down
    // does without it and is searched for "\r\n".
    source_args.insert(source_args.end(), {"/nc", "--verify", "--eol", "lf"});
    const ToolRun source = folder.run(source_args);
    ASSERT_EQ(source.exit_status, 0) << source.console << source.errors;
    const std::string text = folder.read("p.s");
    const std::string tail =
        "\tJP\tMDL7015\n"
        ";\n"
        "; CODE MAP\n"
        ";&H7000-&H700B code\n"
        ";&H700C-&H7010 data\n"
        ";&H7011-&H7014 jump table\n"
        ";&H7015-&H7015 code\n"
        ";&H7016-&H7016 data\n"
        ";&H7017-&H7019 code\n"
        "; CODE BYTES      = 16\n"
        "; DATA BYTES      = 10 (JUMP TABLES 4)\n"
        "; ENTRY POINTS    = 3\n";
    // Must be fatal: the sizes are unsigned, so with a shorter text the subtraction below would
    // wrap round and substr would throw.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;

    std::vector<std::string> xref_args = args;
    xref_args.insert(xref_args.end(), {"--xref", "-o", "x.lst"});
    ASSERT_EQ(folder.run(xref_args).exit_status, 0);
    const std::string listing = folder.read("x.lst");
    // The line end right after 7017 makes this exact: the table's word at 7011 also names this
    // routine, but is not given as a caller.
    EXPECT_NE(listing.find("MDL7015:\t\t\t\t; called from 7000  jumped from 7017\r\n"),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find("DAT700C:\t\t\t\t; referred from 7003\r\n"), std::string::npos)
        << listing;
}

// In the word-wide area an instruction's bytes are not its addresses: the
// routine at 0 goes on word by word to its call.
TEST(TraceE2E, TheCallGraphFollowsTheWordWideArea)
{
    TempFolder folder;
    folder.write("w.s", "ORG 0\r\nNOP\r\nNOP\r\nNOP\r\nCAL B\r\nRTN\r\nB: RTN\r\n");
    ASSERT_EQ(folder.run({"w.s", "--from", "asm", "/w", "/b", "-q"}).exit_status, 0);
    const ToolRun run = folder.run({"w.bin", "/adr", "0", "/w", "--trace", "--entry", "0", "--graph",
                                    "w.dot", "--no-symbols", "-q"});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    // Addresses count words here. The three NOPs take 0 to 2, the three bytes of CAL need two
    // words, 3 and 4, RTN is at 5 and B at 6. Stepping by bytes instead would miss the call and
    // with it the edge.
    EXPECT_EQ(folder.read("w.dot"), crlf("digraph calls {\n"
                                         "    node [shape=box, fontname=\"monospace\"];\n"
                                         "    n0000 [label=\"LBL0000\\n&H0000\"];\n"
                                         "    n0006 [label=\"MDL0006\\n&H0006\"];\n"
                                         "    n0000 -> n0006;\n"
                                         "}\n"));
}

}  // namespace
