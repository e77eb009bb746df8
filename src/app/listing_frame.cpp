#include "app/listing_frame.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "app/body_text.h"
#include "disasm/line_buffer.h"
#include "formats/text_output.h"

namespace {

constexpr const char* kBannerName = "HD61700 DISASSEMBLER FOR DOS ";
constexpr const char* kBannerRevision = "Rev 0.30";

bool inside_image(const WorkImage& image, uint16_t address)
{
    return address >= image.start_address && address <= image.end_address;
}

// A text as "%s" shows it: up to any NUL, with each "\n" as CR LF.
void put_c_text(LineBuffer& out, std::string_view text)
{
    out.put_text(text.substr(0, text.find('\0')));
}

// "NAME:\tEQU\t&H%04X\t;COMMENT" with the label's own address.
void put_address_definition(LineBuffer& out, const LabelEntry& entry, const std::string& comment)
{
    put_c_text(out, entry.name);
    out.commit(write_hex4(put_literal(out.reserve(16), ":\tEQU\t&H"), entry.address));
    out.put(std::string_view("\t;", 2));
    put_c_text(out, comment);
    out.put(std::string_view("\r\n", 2));
}

// "NAME:\tEQU\tBASE+OFFSET\t;COMMENT".
void put_relative_definition(LineBuffer& out, const LabelEntry& entry, std::string_view base,
                             uint16_t offset, const std::string& comment)
{
    put_c_text(out, entry.name);
    out.put(std::string_view(":\tEQU\t", 6));
    put_c_text(out, base);
    out.put('+');
    out.decimal(offset);
    out.put(std::string_view("\t;", 2));
    put_c_text(out, comment);
    out.put(std::string_view("\r\n", 2));
}

// An EQU line for a used label inside the image that begins no line, or
// nothing when a line begins with it. It is defined relative to the label
// of the line that holds it where there is one.
void put_inner_definition(LineBuffer& out, const LabelStore& labels, const BodyIndex& index,
                          const LabelEntry& entry, const std::string& comment)
{
    const bool first_here = label_at(labels, entry.address) == &entry;
    const LabelPlace place = index.place_of(entry.address);
    const LabelEntry* base = nullptr;
    if (place.piece == LabelPlace::Piece::Instruction) {
        base = place.labelled ? label_at(labels, place.base) : nullptr;
        if (first_here && place.base == entry.address && base == &entry) {
            return;
        }
    } else if (place.piece == LabelPlace::Piece::Data) {
        if (first_here && index.label_line_at(entry.address)) {
            return;
        }
        base = place.has_base ? label_at(labels, place.base) : nullptr;
    }
    if (base != nullptr && !base->name.empty()) {
        put_relative_definition(out, entry, base->name,
                                static_cast<uint16_t>(entry.address - place.base), comment);
    } else {
        put_address_definition(out, entry, comment);
    }
}

// One entry of the two-column map list, as " %-16s:   %04Xh" followed by
// the gap to the second column or the line end.
void put_map_entry(LineBuffer& out, const LabelEntry& entry, bool ends_line)
{
    const std::string_view name(entry.name.c_str());  // the text up to any NUL, as %s shows it
    out.put(' ');
    out.put(name);
    char* at = out.reserve(32);
    if (name.size() < 16) {
        at = put_blanks(at, static_cast<int>(16 - name.size()));
    }
    at = write_hex4(put_literal(at, ":   "), entry.address);
    out.commit(ends_line ? put_literal(at, "h\r\n") : put_literal(at, "h        "));
}

// The list indices of the labels by address or by name; labels that sort
// alike keep their list order.
std::vector<uint32_t> sorted_labels(const LabelList& entries, MapOrder order)
{
    std::vector<uint32_t> indices(entries.size());
    for (uint32_t i = 0; i < indices.size(); ++i) {
        indices[i] = i;
    }
    if (order == MapOrder::Address) {
        std::sort(indices.begin(), indices.end(), [&entries](uint32_t a, uint32_t b) {
            return std::pair(entries[a].address, a) < std::pair(entries[b].address, b);
        });
    } else {
        std::sort(indices.begin(), indices.end(), [&entries](uint32_t a, uint32_t b) {
            const int by_name = std::strcmp(entries[a].name.c_str(), entries[b].name.c_str());
            return by_name != 0 ? by_name < 0 : a < b;
        });
    }
    return indices;
}

}  // namespace

void append_listing_header(const RunContext& ctx, std::string& out)
{
    append_text(out, "%s%s - ", kBannerName, kBannerRevision);
    append_text(out, "DISASSEMBLY LIST OF [%s]\n", ctx.options.source_name.c_str());
}

void append_listing_trailer(const RunContext& ctx, std::string& out, PendingOutput& file)
{
    const LabelStore& labels = ctx.labels;
    append_text(out, "\nDISASSEMBLY COMPLETE\n");
    if (!labels.entries.empty()) {
        append_text(out, "\n%s%s - ", kBannerName, kBannerRevision);
        append_text(out, "MAP LIST OF [%s]\n", ctx.options.source_name.c_str());
        append_text(out, " LABEL           : ADDRESS(hex)    LABEL           : ADDRESS(hex)\n");
        append_text(out, "------------------------------------------------------------------\n");
        size_t written = 0;
        LineBuffer lines(out);
        const auto put = [&](const LabelEntry& entry) {
            put_map_entry(lines, entry, written % 2 != 0);
            ++written;
            if (out.size() >= kBodyChunk) {
                write_output_part(file, out);
            }
        };
        if (ctx.options.map_order == MapOrder::Listed) {
            for (const LabelEntry& entry : labels.entries) {
                put(entry);
            }
        } else {
            for (const uint32_t index : sorted_labels(labels.entries, ctx.options.map_order)) {
                put(labels.entries[index]);
            }
        }
        lines.flush();
        if (written % 2 != 0) {
            append_text(out, "\n");
        }
    }
    const WorkImage& image = ctx.image;
    append_text(out, "\n START ADDRESS   = %04Xh\n", image.start_address);
    append_text(out, " END ADDRESS     = %04Xh\n", image.end_address);
    append_text(out, " EXECUTE ADDRESS = %04Xh\n", image.execute_address);
}

void write_source_header(RunContext& ctx, const BodyIndex& index, std::string& out,
                         TextOutlet& outlet)
{
    const LabelStore& labels = ctx.labels;
    const WorkImage& image = ctx.image;
    append_text(out, "\n;%s%s - ", kBannerName, kBannerRevision);
    append_text(out, "DISASSEMBLY LIST OF [%s]\n\n", ctx.options.source_name.c_str());
    if (!labels.entries.empty()) {
        // One walk in list order: a used label outside the image is defined
        // by its address, one inside it only when it begins no line.
        const CrossReferences* references =
            ctx.options.cross_references ? &ctx.cross_references : nullptr;
        LineBuffer lines(out);
        for (const LabelEntry& entry : labels.entries) {
            if (!entry.used) {
                continue;
            }
            // "--xref": an EQU line says who refers to its label, as a label line does.
            const std::string comment =
                with_cross_references(entry.comment(), references, entry.address);
            if (inside_image(image, entry.address)) {
                put_inner_definition(lines, labels, index, entry, comment);
            } else {
                put_address_definition(lines, entry, comment);
            }
            if (out.size() >= kBodyChunk) {
                pass_on_text(outlet, out);
            }
        }
        lines.flush();
    }
    append_text(out, "\nORG\t&H%04X\n\n", image.start_address);
    if (image.execute_address != 0) {
        append_text(out, "START\t%s\n\n", ctx.start_label.c_str());
    }
    pass_on_text(outlet, out);
}
