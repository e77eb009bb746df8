#include "app/long_options.h"

#include <cstring>

#include "app/command_line.h"
#include "formats/text_lines.h"
#include "symbols/status_codes.h"

namespace {

// The largest count accepted: far beyond any dump, and safe to add to.
constexpr uint64_t kMaxByteCount = uint64_t{1} << 48;

const char* const kFromForms[] = {"bin", "pbf", "bas", "pj", "ihex", "txt", "bmp", "xxd", "asm",
                                  nullptr};

LongOptionResult refused(const std::string& argument, const std::string& reason)
{
    LongOptionResult result;
    result.accepted = false;
    result.argument = argument;
    result.reason = reason;
    return result;
}

bool known_form(const std::string& name)
{
    for (const char* const* form = kFromForms; *form != nullptr; ++form) {
        if (name == *form) {
            return true;
        }
    }
    return false;
}

// A digit too large for the base becomes -1, so a 2 is refused in a binary count; a negative
// result of hex_digit_value passes through unchanged.
int digit_value(char c, int base)
{
    const int digit = hex_digit_value(c);
    return digit < base ? digit : -1;
}

// "--jump-table FIRST,LAST": two addresses as "/adr" takes them, holding
// whole words.
bool take_jump_table(const std::string& value, RunOptions& options, std::string& reason)
{
    const size_t comma = value.find(',');
    JumpTable table;
    if (comma == std::string::npos ||
        parse_switch_value(value.substr(0, comma), table.first) != status::kNormal ||
        parse_switch_value(value.substr(comma + 1), table.last) != status::kNormal) {
        reason = "a jump table is FIRST,LAST: two addresses written as for /adr";
        return false;
    }
    if (table.last < table.first) {
        reason = "the table's last address lies below its first";
        return false;
    }
    if ((table.last - table.first) % 2 == 0) {
        reason = "a jump table holds 16-bit words: an even number of bytes";
        return false;
    }
    options.jump_tables.push_back(table);
    return true;
}

// Sets the option that takes a value; false with the reason when the value
// is not one it accepts.
bool set_valued_option(const std::string& name, const std::string& value, RunOptions& options,
                       std::string& reason)
{
    if (name == "-o" || name == "--output") {
        options.chosen_output = value;
    } else if (name == "--symbols") {
        options.symbol_file = value;
        options.symbol_file_named = true;
    } else if (name == "--from") {
        if (!known_form(value)) {
            reason = "the forms are bin, pbf, bas, pj, ihex, txt, bmp, xxd and asm";
            return false;
        }
        options.from_form = value;
    } else if (name == "--skip" || name == "--length") {
        uint64_t count = 0;
        if (!parse_byte_count(value, count)) {
            reason = "a byte count is decimal, 0x or &H hexadecimal, or &B binary";
            return false;
        }
        (name == "--skip" ? options.skip : options.length_limit) = count;
    } else if (name == "--charset") {
        if (value != "raw" && value != "ascii" && value != "utf8") {
            reason = "the character sets are raw, ascii and utf8";
            return false;
        }
        options.charset = value == "raw" ? Charset::Raw : value == "ascii" ? Charset::Ascii : Charset::Utf8;
    } else if (name == "--export-symbols") {
        if (value == "-") {
            reason = "the symbol file is written to a file, not to standard output";
            return false;
        }
        options.export_symbols = value;
    } else if (name == "--map-order") {
        if (value != "address" && value != "name") {
            reason = "the map orders are address and name";
            return false;
        }
        options.map_order = value == "address" ? MapOrder::Address : MapOrder::Name;
    } else if (name == "--entry") {
        options.entries.push_back(value);
    } else if (name == "--jump-table") {
        return take_jump_table(value, options, reason);
    } else if (name == "--graph") {
        if (value == "-") {
            reason = "the call graph is written to a file, not to standard output";
            return false;
        }
        options.graph_file = value;
    } else if (name == "--eol") {
        if (value != "lf" && value != "crlf") {
            reason = "the line ends are lf and crlf";
            return false;
        }
        options.lf_line_ends = value == "lf";
    }
    return true;
}

const char* const kValuedOptions[] = {"-o",     "--output", "--symbols", "--from",
                                      "--skip", "--length", "--charset", "--eol",
                                      "--export-symbols", "--map-order", "--entry", "--jump-table",
                                      "--graph"};
const char* const kFlagOptions[] = {"--no-symbols", "-q", "--quiet", "-v", "--verbose",
                                    "--strict", "-h", "--help", "--version", "--xref",
                                    "--verify", "--exact", "--trace"};

// N is deduced from the array itself, so these lists need no closing nullptr.
template <size_t N>
bool listed(const char* const (&names)[N], const std::string& name)
{
    for (const char* listed_name : names) {
        if (name == listed_name) {
            return true;
        }
    }
    return false;
}

void set_flag_option(const std::string& name, RunOptions& options, LongOptionResult& result)
{
    if (name == "--no-symbols") {
        options.no_symbols = true;
    } else if (name == "-q" || name == "--quiet") {
        options.quiet = true;
    } else if (name == "-v" || name == "--verbose") {
        options.verbose = true;
    } else if (name == "--strict") {
        options.strict = true;
    } else if (name == "--xref") {
        options.cross_references = true;
    } else if (name == "--verify") {
        options.verify = true;
    } else if (name == "--exact") {
        options.exact = true;
    } else if (name == "--trace") {
        options.trace = true;
    } else if (name == "-h" || name == "--help") {
        result.help = true;
    } else {
        result.version = true;
    }
}

}  // namespace

bool is_long_option(const std::string& argument)
{
    return argument.size() > 1 && argument[0] == '-';
}

LongOptionResult take_long_option(int argc, const char* const* argv, int index,
                                  RunOptions& options)
{
    std::string name = argv[index];
    std::string value;
    bool inline_value = false;
    // "--output=FILE" is the same as "--output FILE".
    const size_t equals = name.find('=');
    // Only names with two dashes are split, at the first '=', so a value may hold further ones.
    // "--skip=0x10" gives the value "0x10" and uses one argument; "--skip 0x10" uses two.
    if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
        value = name.substr(equals + 1);
        name.resize(equals);
        inline_value = true;
    }
    LongOptionResult result;
    if (listed(kFlagOptions, name)) {
        if (inline_value) {
            return refused(argv[index], "this option takes no value");
        }
        set_flag_option(name, options, result);
        return result;
    }
    if (!listed(kValuedOptions, name)) {
        return refused(name, "no such option");
    }
    if (!inline_value) {
        if (index + 1 >= argc) {
            return refused(name, "a value is missing after " + name);
        }
        // The next argument is taken whatever it looks like, so "-o -" passes "-" as the value.
        value = argv[index + 1];
        result.consumed = 2;
    }
    std::string reason;
    // The empty test comes first, so the setter never sees an empty value.
    if (value.empty() || !set_valued_option(name, value, options, reason)) {
        return refused(name + " " + value, value.empty() ? "the value is empty" : reason);
    }
    return result;
}

bool parse_byte_count(const std::string& text, uint64_t& value)
{
    int base = 10;
    size_t first = 0;
    if (text.size() > 2 && (text.compare(0, 2, "0x") == 0 || text.compare(0, 2, "0X") == 0 ||
                            text.compare(0, 2, "&H") == 0 || text.compare(0, 2, "&h") == 0)) {
        base = 16;
        first = 2;
    } else if (text.size() > 2 && (text.compare(0, 2, "&B") == 0 || text.compare(0, 2, "&b") == 0)) {
        base = 2;
        first = 2;
    }
    // Only empty text stops here, as a prefix counts only with something after it; without this
    // test it would pass as 0.
    if (first >= text.size()) {
        return false;
    }
    uint64_t result = 0;
    for (size_t i = first; i < text.size(); ++i) {
        const int digit = digit_value(text[i], base);
        if (digit < 0) {
            return false;
        }
        // Checking the limit after each digit keeps this from overflowing: result is at most 2^48
        // beforehand, and 16 times that plus 15 fits in 64 bits. "&H1F" goes 1, then 1 * 16 + 15 =
        // 31.
        result = result * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        if (result > kMaxByteCount) {
            return false;
        }
    }
    value = result;
    return true;
}

const char* const* from_form_names()
{
    return kFromForms;
}
