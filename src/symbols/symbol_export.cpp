#include "symbols/symbol_export.h"

#include <string_view>
#include <unordered_set>

#include "formats/number_text.h"
#include "symbols/expression.h"
#include "symbols/status_codes.h"

namespace {

constexpr size_t kCommentLimit = 79;
// Header text per comment line, well inside the reader's line buffer.
constexpr size_t kHeaderWidth = 160;

void end_line(std::string& out)
{
    out += "\r\n";
}

// A header text on comment lines: bytes that would end or cut a line (or
// the reading) shown as "?", a long text continued on further lines.
void put_header(std::string& out, std::string_view title, std::string_view text)
{
    std::string shown(text);
    for (char& c : shown) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\t') {
            c = '?';
        }
    }
    size_t at = 0;
    do {
        out += at == 0 ? "; " : ";   ";
        if (at == 0) {
            out += title;
        }
        out += shown.substr(at, kHeaderWidth);
        end_line(out);
        at += kHeaderWidth;
    } while (at < shown.size());
}

std::string address_text(uint16_t address)
{
    return hex_text("&H", address, 4);
}

// Why the reader would not take the label back as it stands, or null.
const char* label_refusal(const LabelEntry& entry, const std::unordered_set<std::string>& written)
{
    if (check_label_name(entry.name) != status::kNormal) {
        return "the symbol file does not take its name";
    }
    if (written.count(std::string(entry.name)) != 0) {
        return "its name is given to an earlier label";
    }
    if (entry.comment().size() > kCommentLimit) {
        return "its comment is longer than 79 characters";
    }
    if (entry.comment().find_first_of(std::string_view("\0\n\r\x1A", 4)) != std::string::npos) {
        return "its comment holds a line end";
    }
    return nullptr;
}

void put_label(std::string& out, const LabelEntry& entry)
{
    out += entry.name;
    out += ":\tEQU\t";
    out += address_text(entry.address);
    if (!entry.comment().empty()) {
        out += "\t;";
        out += entry.comment();
    }
    end_line(out);
}

const char* area_keyword(DataAreaKind kind)
{
    switch (kind) {
    case DataAreaKind::Words:
        return "SAW";
    case DataAreaKind::String:
        return "SAS";
    case DataAreaKind::Bits:
        return "SAB";
    default:
        return "SA";
    }
}

// The area's line, or false when no line gives its length: one that runs
// past 0xFFFF is only written as a word area's start alone.
bool put_area(std::string& out, const DataArea& area)
{
    const uint32_t last = uint32_t{area.start} + area.length - 1;
    const bool default_word = area.kind == DataAreaKind::Words && area.length == 2;
    if (area.length == 0 || (last > 0xFFFF && !(default_word && area.element_size == 0))) {
        return false;
    }
    out += '\t';
    out += area_keyword(area.kind);
    out += '\t';
    out += address_text(area.start);
    if (last <= 0xFFFF) {
        out += ',';
        out += address_text(static_cast<uint16_t>(last));
        if (area.element_size != 0) {
            out += ',';
            append_decimal(out, area.element_size);
        }
    }
    end_line(out);
    return true;
}

}  // namespace

ExportedSymbols export_symbol_file(const LabelStore& labels, const SymbolFileHeader& header)
{
    ExportedSymbols exported;
    std::string& out = exported.text;
    put_header(out, "", "hd61dis symbol file: labels and data areas of a disassembly");
    put_header(out, "source: ", header.source_name);
    put_header(out, "date: ", header.date);
    put_header(out, "command: ", header.command_line);
    end_line(out);
    std::unordered_set<std::string> written;
    for (const LabelEntry& entry : labels.entries) {
        if (const char* refusal = label_refusal(entry, written)) {
            exported.left_out.push_back("label " + std::string(entry.name) + " at " +
                                        address_text(entry.address) + " is left out: " + refusal);
            continue;
        }
        written.insert(std::string(entry.name));
        if (entry.name == "START") {
            // Kept so that the next run lists it where this one did.
            out += "; START names the execute address: drop this line when it changes\r\n";
        }
        put_label(out, entry);
    }
    if (!labels.areas.empty()) {
        end_line(out);
    }
    for (const DataArea& area : labels.areas) {
        if (!put_area(out, area)) {
            exported.left_out.push_back("the data area at " + address_text(area.start) +
                                        " is left out: no line gives its length");
        }
    }
    return exported;
}
