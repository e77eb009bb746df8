#include "app/command_line.h"

#include <algorithm>
#include <new>
#include <sstream>

#include "app/console.h"
#include "app/disassembly_run.h"
#include "app/long_options.h"
#include "app/run_context.h"
#include "app/switch_table.h"
#include "app/usage.h"
#include "formats/text_lines.h"
#include "app/temp_files.h"
#include "symbols/number_parser.h"
#include "symbols/status_codes.h"

namespace {

void set_conversion(RunOptions& options, ConversionTarget conversion)
{
    // The last conversion switch wins, and only "/mono" keeps monochrome.
    options.conversion = conversion;
    options.writer.monochrome = false;
}

// Reads the value at argv[index] when there is one and it is accepted.
bool take_value(int argc, const char* const* argv, int index, uint16_t& value)
{
    // The bound is tested first, so argv is not read past its last argument.
    return index < argc && parse_switch_value(argv[index], value) == status::kNormal;
}


}  // namespace

uint16_t parse_switch_value(const std::string& text, uint16_t& value)
{
    return parse_number_or_0x(text, value);
}

void print_refused_argument(std::ostream& console, std::ostream& diagnostics,
                            const std::string& argument, const std::string& reason)
{
    print_console(console, "Invalid Parameters.\n");
    print_diagnostic(diagnostics, "%s: %s; try 'hd61dis --help'", argument.c_str(), reason.c_str());
}

namespace {

// One "/switch" at argv[index - 1] and the values that follow it; index is
// moved past what was consumed.
void apply_switch(const SwitchEntry& entry, int argc, const char* const* argv, int& index,
                  RunOptions& options)
{
    // On entry index is at the first argument after the switch. Values are taken from there while
    // they parse, and the first one refused is left in place for the caller's loop to examine as a
    // switch of its own.
    uint16_t value = 0;
    switch (entry.action) {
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
        // Set after set_conversion, which has just cleared it.
        options.writer.monochrome = entry.action == SwitchAction::Mono;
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
        // Repeated switches add to the same list, in the order given.
        while (take_value(argc, argv, index, value)) {
            options.load_addresses.push_back(value);
            ++index;
        }
        break;
    case SwitchAction::Words:
        // Without a value the area reaches up to 0xFFFF. Otherwise the last value that is not 0
        // decides: 0x4000 followed by 0 stays at 0x4000, a lone 0 stays at 0xFFFF, and 0x9000,
        // being above 0x8000, gives 0, which turns word-wide decoding off.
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

// Word-wide decoding excludes starting at the execute address, and the data
// tail only works together with that start.
void reconcile(RunOptions& options)
{
    // Called once after the whole line is read, so the order of the switches does not matter. The
    // two tests build on each other: a word area clears from_execute, and a cleared from_execute
    // then rules out the tail.
    if (options.word_area_end != 0) {
        options.from_execute = false;
        options.data_tail = 0;
    }
    if (!options.from_execute) {
        options.data_tail = 0;
    }
}

// "--trace" decides the code itself, so the switches that steer the passes
// and the conversions are refused with it, and its own options need it.
// Read before the switches are reconciled, which drops "/d" without "/s".
bool refuse_trace_combination(const RunOptions& options, std::string& argument,
                              std::string& reason)
{
    if (!options.trace) {
        const char* needs = !options.entries.empty()        ? "--entry"
                            : !options.jump_tables.empty()  ? "--jump-table"
                            : !options.graph_file.empty()   ? "--graph"
                                                            : nullptr;
        if (needs != nullptr) {
            argument = needs;
            reason = "works only with --trace";
            return true;
        }
        return false;
    }
    const char* steering = options.from_execute          ? "/s"
                           : options.data_tail == 1      ? "/d"
                           : options.data_tail == 2      ? "/d1"
                           : options.split_mid_labels    ? "/m"
                                                         : nullptr;
    if (steering != nullptr) {
        argument = steering;
        reason = "is refused with --trace: the trace decides where the code is";
        return true;
    }
    if (options.word_area_end != 0 && !options.jump_tables.empty()) {
        argument = "--jump-table";
        reason = "is refused with /w: a table's bytes are no addresses of the word-wide area";
        return true;
    }
    if (options.conversion != ConversionTarget::None) {
        argument = "--trace";
        reason = "is refused with a conversion switch: a conversion decodes no code";
        return true;
    }
    return false;
}

// Why an argument is neither a switch nor a value, for standard error.
std::string refusal_reason(const std::string& argument, const std::string& previous)
{
    std::string upper;
    to_upper_copy(upper, argument);
    for (const auto& entry : kSwitches) {
        if (upper == entry.upper) {
            return "switches are all lower or all upper case";
        }
    }
    if (!argument.empty() && argument[0] == '/') {
        return "no such switch";
    }
    uint16_t ignored = 0;
    if (parse_switch_value(argument, ignored) == status::kOperandRangeOver) {
        return "value above &HFFFF";
    }
    const SwitchEntry* last = find_switch(previous);
    if (last != nullptr && (last->action == SwitchAction::Address || last->action == SwitchAction::Words ||
                            last->action == SwitchAction::Mono || last->action == SwitchAction::Bitmap)) {
        return "neither a switch nor a number after " + previous;
    }
    return "neither a switch nor a value";
}

CommandLineOutcome refuse(std::ostream& console, std::ostream& diagnostics,
                          const std::string& argument, const std::string& reason)
{
    print_refused_argument(console, diagnostics, argument, reason);
    return CommandLineOutcome::Refused;
}

// Takes the long option at argv[index] and moves index past it and its
// value; false after the refusal is printed.
bool take_option(int argc, const char* const* argv, int& index, RunOptions& options,
                 CommandLineOutcome& outcome, std::ostream& console, std::ostream& diagnostics)
{
    const LongOptionResult taken = take_long_option(argc, argv, index, options);
    if (!taken.accepted) {
        outcome = refuse(console, diagnostics, taken.argument, taken.reason);
        return false;
    }
    if (taken.help || taken.version) {
        outcome = taken.help ? CommandLineOutcome::Help : CommandLineOutcome::Version;
    }
    index += taken.consumed;
    return true;
}

}  // namespace

CommandLineOutcome read_command_line(int argc, const char* const* argv, std::ostream& console,
                                     std::ostream& diagnostics, RunOptions& options)
{
    options = RunOptions{};
    options.command_words.assign(argv + std::min(argc, 1), argv + argc);
    options.command_words.insert(options.command_words.begin(), "hd61dis");
    CommandLineOutcome outcome = CommandLineOutcome::Run;
    // Options and their values may stand before the source; "--" ends
    // them, so that the source's name may begin with '-'.
    int index = 1;
    while (index < argc && is_long_option(argv[index])) {
        if (std::string(argv[index]) == "--") {
            ++index;
            break;
        }
        if (!take_option(argc, argv, index, options, outcome, console, diagnostics)) {
            return outcome;
        }
    }
    if (index >= argc) {
        if (outcome != CommandLineOutcome::Run) {
            return outcome;
        }
        print_console(console, "Invalid Source File Name.\n");
        print_diagnostic(diagnostics, "no source file is named; try 'hd61dis --help'");
        return CommandLineOutcome::Refused;
    }
    options.source_name = argv[index++];
    std::string previous;
    while (index < argc) {
        const std::string argument = argv[index];
        if (is_long_option(argument)) {
            if (!take_option(argc, argv, index, options, outcome, console, diagnostics)) {
                return outcome;
            }
            continue;
        }
        const SwitchEntry* entry = find_switch(argument);
        if (entry == nullptr) {
            return refuse(console, diagnostics, argument, refusal_reason(argument, previous));
        }
        previous = argument;
        ++index;
        apply_switch(*entry, argc, argv, index, options);
    }
    std::string trace_argument;
    std::string trace_reason;
    if (outcome == CommandLineOutcome::Run &&
        refuse_trace_combination(options, trace_argument, trace_reason)) {
        return refuse(console, diagnostics, trace_argument, trace_reason);
    }
    reconcile(options);
    if (outcome == CommandLineOutcome::Run && (options.verify || options.exact) &&
        (!options.source_mode || options.conversion != ConversionTarget::None)) {
        return refuse(console, diagnostics, options.verify ? "--verify" : "--exact",
                      "works on the assembler source of /nc");
    }
    if (outcome == CommandLineOutcome::Run && options.exact && options.word_area_end != 0) {
        return refuse(console, diagnostics, "--exact",
                      "is refused with /w: data in the word-wide area has no source form "
                      "that assembles to its bytes");
    }
    return outcome;
}

// False for a help or version request as well as for a refusal, so the result alone does not tell
// an error.
bool parse_command_line(int argc, const char* const* argv, std::ostream& console,
                        RunOptions& options)
{
    // A stream without a buffer takes no output, so the reasons for a refusal are dropped.
    std::ostream discarded(nullptr);
    return read_command_line(argc, argv, console, discarded, options) == CommandLineOutcome::Run;
}

namespace {

void print_banner(std::ostream& console)
{
    print_console(console, "%s%s\n", "HD61700 DISASSEMBLER FOR DOS ", "Rev 0.30");
}

bool asks_for_help(const std::string& argument)
{
    return argument == "-h" || argument == "--help" || argument == "/?";
}

bool asks_for_quiet(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-q" || argument == "--quiet") {
            return true;
        }
    }
    return false;
}

int run_tool(int argc, const char* const* argv, std::ostream& console, std::ostream& diagnostics)
{
    // A lone "--help" or "--version" stands where the source name would.
    if (argc == 2 && (asks_for_help(argv[1]) || std::string(argv[1]) == "--version")) {
        if (std::string(argv[1]) == "--version") {
            print_version(console);
        }
        print_banner(console);
        if (asks_for_help(argv[1])) {
            print_usage(console);
        }
        return 0;
    }
    // The options decide where the console goes and whether the banner is
    // shown, so the line is read before anything is printed; what reading
    // it prints follows the banner as always.
    RunOptions options;
    std::ostringstream held;
    const CommandLineOutcome outcome = read_command_line(argc, argv, held, diagnostics, options);
    std::ostream& out = options.chosen_output == "-" ? diagnostics : console;
    // "-q" hides the banner of a refused line too, also when the refusal
    // came before the option was read.
    const bool quiet =
        options.quiet || (outcome == CommandLineOutcome::Refused && asks_for_quiet(argc, argv));
    if (!quiet || outcome == CommandLineOutcome::Help || outcome == CommandLineOutcome::Version) {
        if (outcome == CommandLineOutcome::Version) {
            print_version(out);
        }
        print_banner(out);
    }
    out << held.str();
    if (outcome != CommandLineOutcome::Run) {
        if (outcome == CommandLineOutcome::Help) {
            print_usage(out);
        }
        return outcome == CommandLineOutcome::Refused ? 1 : 0;
    }
    RunContext ctx(out, diagnostics);
    ctx.options = options;
    return run_disassembly(ctx);
}

}  // namespace

int run_command_line(int argc, const char* const* argv, std::ostream& console,
                     std::ostream& diagnostics)
{
    // Only a lack of memory is handled here; other exceptions pass through to the caller. When the
    // handler runs, the locals of run_tool, its RunContext among them, have already been
    // destroyed.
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

// For callers that want the console text and the exit code only: the detailed reasons go to a
// stream without a buffer.
int run_command_line(int argc, const char* const* argv, std::ostream& console)
{
    std::ostream discarded(nullptr);
    return run_command_line(argc, argv, console, discarded);
}
