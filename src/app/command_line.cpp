#include "app/command_line.h"

#include <new>

#include "app/console.h"
#include "app/disassembly_run.h"
#include "app/run_context.h"
#include "app/temp_files.h"
#include "symbols/number_parser.h"
#include "symbols/status_codes.h"

namespace {

// The most arguments accepted, the program name included.
constexpr int kMaxArguments = 9;

enum class SwitchAction {
    IntelHex, PjHex, DbSource, BasicData, Pbf, QuickLoader, Binary, CSource,
    Mono, Bitmap, Address, Words, SourceMode, LabelOffsets, FromExecute,
    DataTail, DataTailUndefined, SplitMidLabels, NoTabs, NamedRegisters, Pictures,
};

struct SwitchEntry {
    const char* lower;
    const char* upper;
    SwitchAction action;
    const char* help;
};

const SwitchEntry kSwitches[] = {
    {"/hex", "/HEX", SwitchAction::IntelHex, "convert to Intel HEX (.hex, or .hx from a .HEX source)"},
    {"/pj", "/PJ", SwitchAction::PjHex, "convert to PJ HEX (.hex, or .hx from a .HEX source)"},
    {"/db", "/DB", SwitchAction::DbSource, "convert to DB assembler source (.lst, with /nc .s)"},
    {"/bas", "/BAS", SwitchAction::BasicData, "convert to BASIC DATA lines (.bas)"},
    {"/p", "/P", SwitchAction::Pbf, "convert to PBF (.pbf)"},
    {"/q", "/Q", SwitchAction::QuickLoader, "convert to quick-loader DATA lines (.ql)"},
    {"/b", "/B", SwitchAction::Binary, "convert to raw binary (.bin)"},
    {"/c", "/C", SwitchAction::CSource, "convert to C source (.c)"},
    {"/mono", "/MONO", SwitchAction::Mono, "[adr]  convert to a monochrome BMP picture (.bmp) from adr"},
    {"/bmp", "/BMP", SwitchAction::Bitmap, "[adr]  convert to a BMP picture (.bmp) from adr"},
    {"/adr", "/ADR", SwitchAction::Address, "[start [execute]]  load and execute addresses"},
    {"/w", "/W", SwitchAction::Words, "[last]  word-wide code up to last (whole image without; above &H8000 off)"},
    {"/nc", "/NC", SwitchAction::SourceMode, "write assembler source (.s) instead of a listing"},
    {"/lo", "/LO", SwitchAction::LabelOffsets, "name labels inside instructions as offsets"},
    {"/s", "/S", SwitchAction::FromExecute, "start disassembly at the execute address"},
    {"/d", "/D", SwitchAction::DataTail, "with /s: end at two zero bytes, the rest as DB lines"},
    {"/d1", "/D1", SwitchAction::DataTailUndefined, "as /d, also ending at an undefined instruction"},
    {"/m", "/M", SwitchAction::SplitMidLabels, "split instructions that hold a call label inside"},
    {"/ntab", "/NTAB", SwitchAction::NoTabs, "pad fields with blanks instead of tabs"},
    {"/lv0", "/LV0", SwitchAction::NamedRegisters, "write $SX, $SY, $SZ for the specific index registers"},
    {"/img", "/IMG", SwitchAction::Pictures, "write bit-pattern data areas as BMP files"},
};

const SwitchEntry* find_switch(const std::string& argument)
{
    for (const auto& entry : kSwitches) {
        if (argument == entry.lower || argument == entry.upper) {
            return &entry;
        }
    }
    return nullptr;
}

void set_conversion(RunOptions& options, ConversionTarget conversion)
{
    // The last conversion switch wins, and only "/mono" keeps monochrome.
    options.conversion = conversion;
    options.writer.monochrome = false;
}

// Reads the value at argv[index] when there is one and it is accepted.
bool take_value(int argc, const char* const* argv, int index, uint16_t& value)
{
    return index < argc && parse_switch_value(argv[index], value) == status::kNormal;
}

void print_usage(std::ostream& console)
{
    print_console(console, "Usage: hd61dis source.ext [switches]\n");
    print_console(console, "  sources: .PBF .BAS .HEX .TXT .BMP, anything else is raw binary\n");
    for (const auto& entry : kSwitches) {
        print_console(console, "  %-6s %s\n", entry.lower, entry.help);
    }
    print_console(console, "  numbers: decimal, &H or 0x hexadecimal, &B binary, \"c\" or \"cc\"\n");
    print_console(console, "Exit status: 0 after a disassembly or a conversion, 1 after a failure.\n");
}

}  // namespace

uint16_t parse_switch_value(const std::string& text, uint16_t& value)
{
    std::string copy = text;
    if (copy.size() >= 2 && copy[0] == '0' && (copy[1] == 'x' || copy[1] == 'X')) {
        copy.replace(0, 2, "&H");
    }
    return parse_number(copy, value);
}

bool parse_command_line(int argc, const char* const* argv, std::ostream& console,
                        RunOptions& options)
{
    if (argc > kMaxArguments) {
        print_console(console, "Invalid Parameters.\n");
        return false;
    }
    if (argc < 2) {
        print_console(console, "Invalid Source File Name.\n");
        return false;
    }
    options = RunOptions{};
    options.source_name = argv[1];

    int index = 2;
    while (index < argc) {
        const SwitchEntry* entry = find_switch(argv[index]);
        if (entry == nullptr) {
            print_console(console, "Invalid Parameters.\n");
            return false;
        }
        ++index;
        uint16_t value = 0;
        switch (entry->action) {
        case SwitchAction::IntelHex: set_conversion(options, ConversionTarget::IntelHex); break;
        case SwitchAction::PjHex: set_conversion(options, ConversionTarget::PjHex); break;
        case SwitchAction::DbSource: set_conversion(options, ConversionTarget::DbSource); break;
        case SwitchAction::BasicData: set_conversion(options, ConversionTarget::BasicData); break;
        case SwitchAction::Pbf: set_conversion(options, ConversionTarget::Pbf); break;
        case SwitchAction::QuickLoader: set_conversion(options, ConversionTarget::QuickLoader); break;
        case SwitchAction::Binary: set_conversion(options, ConversionTarget::Binary); break;
        case SwitchAction::CSource: set_conversion(options, ConversionTarget::CSource); break;
        case SwitchAction::Mono:
        case SwitchAction::Bitmap:
            set_conversion(options, ConversionTarget::Bitmap);
            options.writer.monochrome = entry->action == SwitchAction::Mono;
            // A refused value is examined again as a switch and leaves the
            // picture starting at 0; with no argument left the start stays.
            if (index < argc) {
                if (take_value(argc, argv, index, value)) {
                    options.writer.bitmap_start = value;
                    ++index;
                } else {
                    options.writer.bitmap_start = 0;
                }
            }
            break;
        case SwitchAction::Address:
            while (take_value(argc, argv, index, value)) {
                options.load_addresses.push_back(value);
                ++index;
            }
            break;
        case SwitchAction::Words:
            options.word_area_end = 0xFFFF;
            while (take_value(argc, argv, index, value)) {
                if (value > 0x8000) {
                    options.word_area_end = 0;
                } else if (value != 0) {
                    options.word_area_end = value;
                }
                ++index;
            }
            break;
        case SwitchAction::SourceMode: options.source_mode = true; break;
        case SwitchAction::LabelOffsets: options.label_offsets = true; break;
        case SwitchAction::FromExecute: options.from_execute = true; break;
        case SwitchAction::DataTail: options.data_tail = 1; break;
        case SwitchAction::DataTailUndefined: options.data_tail = 2; break;
        case SwitchAction::SplitMidLabels: options.split_mid_labels = true; break;
        case SwitchAction::NoTabs: options.tab_layout = false; break;
        case SwitchAction::NamedRegisters: options.named_specific_registers = true; break;
        case SwitchAction::Pictures: options.extract_pictures = true; break;
        }
    }

    // Word-wide decoding excludes starting at the execute address, and the
    // data tail only works together with that start.
    if (options.word_area_end != 0) {
        options.from_execute = false;
        options.data_tail = 0;
    }
    if (!options.from_execute) {
        options.data_tail = 0;
    }
    return true;
}

int run_command_line(int argc, const char* const* argv, std::ostream& console)
{
    std::ostream discarded(nullptr);
    return run_command_line(argc, argv, console, discarded);
}

namespace {

int run_tool(int argc, const char* const* argv, std::ostream& console, std::ostream& diagnostics)
{
    print_console(console, "%s%s\n", "HD61700 DISASSEMBLER FOR DOS ", "Rev 0.30");
    if (argc == 2) {
        const std::string only = argv[1];
        if (only == "-h" || only == "--help" || only == "/?") {
            print_usage(console);
            return 0;
        }
        if (only == "--version") {
            return 0;
        }
    }
    RunContext ctx(console, diagnostics);
    if (!parse_command_line(argc, argv, console, ctx.options)) {
        return 1;
    }
    return run_disassembly(ctx);
}

}  // namespace

int run_command_line(int argc, const char* const* argv, std::ostream& console,
                     std::ostream& diagnostics)
{
    try {
        return run_tool(argc, argv, console, diagnostics);
    } catch (const std::bad_alloc&) {
        // The run's outputs were abandoned on the way out; anything still
        // listed goes too.
        remove_all_listed_temps();
        console << "Out of memory.\n";  // no formatting: nothing more to allocate
        console.flush();
        return 1;
    }
}
