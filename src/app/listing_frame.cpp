#include "app/listing_frame.h"

#include <cstring>

#include "disasm/number_text.h"
#include "formats/text_output.h"

namespace {

constexpr const char* kBannerName = "HD61700 DISASSEMBLER FOR DOS ";
constexpr const char* kBannerRevision = "Rev 0.30";
constexpr size_t kAddressCount = 65536;
// The map list is moved to file whenever its text grows past this.
constexpr size_t kTextChunk = 1u << 16;

bool inside_image(const WorkImage& image, uint16_t address)
{
    return address >= image.start_address && address <= image.end_address;
}

// Where each used label inside the image stands in the body, to define the
// ones that begin no line relative to the line that holds them.
struct BodyIndex {
    std::vector<int32_t> first_label_at;  // list index of the first label at an address
    std::vector<int32_t> piece_at;        // first written piece covering an address
    std::vector<int32_t> labelled_start;  // in data pieces: latest labelled line start at or below
};

BodyIndex index_body(const LabelStore& labels, const WrittenBody& written)
{
    BodyIndex index;
    index.first_label_at.assign(kAddressCount, -1);
    index.piece_at.assign(kAddressCount, -1);
    index.labelled_start.assign(kAddressCount, -1);
    for (size_t i = 0; i < labels.entries.size(); ++i) {
        int32_t& slot = index.first_label_at[labels.entries[i].address];
        if (slot < 0) {
            slot = static_cast<int32_t>(i);
        }
    }
    for (size_t p = 0; p < written.pieces.size(); ++p) {
        const WrittenPiece& piece = written.pieces[p];
        const uint32_t span = piece.span < kAddressCount ? piece.span : kAddressCount;
        int32_t latest = -1;
        for (uint32_t k = 0; k < span; ++k) {
            const uint16_t address = static_cast<uint16_t>(piece.address + k);
            if (index.piece_at[address] >= 0) {
                continue;
            }
            index.piece_at[address] = static_cast<int32_t>(p);
            if (!piece.data) {
                continue;
            }
            const int32_t first = index.first_label_at[address];
            if (first >= 0 && written.label_lines[address] != 0) {
                latest = address;
            }
            index.labelled_start[address] = latest;
        }
    }
    return index;
}

// An EQU line for a used label inside the image that begins no line, or
// nothing when a line begins with it.
void append_inner_definition(std::string& out, const LabelStore& labels, const BodyIndex& index,
                             const WrittenBody& written, size_t entry_index)
{
    const LabelEntry& entry = labels.entries[entry_index];
    const bool first_here = index.first_label_at[entry.address] == static_cast<int32_t>(entry_index);
    const int32_t covering = index.piece_at[entry.address];
    std::string base;
    uint16_t base_address = 0;
    if (covering >= 0) {
        const WrittenPiece& piece = written.pieces[covering];
        if (!piece.data) {
            const int32_t line_label = piece.labelled ? index.first_label_at[piece.address] : -1;
            if (first_here && piece.address == entry.address &&
                line_label == static_cast<int32_t>(entry_index)) {
                return;
            }
            if (line_label >= 0) {
                base = labels.entries[static_cast<size_t>(line_label)].name;
            }
            base_address = piece.address;
        } else {
            if (first_here && written.label_lines[entry.address] != 0) {
                return;
            }
            const int32_t start = index.labelled_start[entry.address];
            if (start >= 0) {
                base = labels.entries[index.first_label_at[start]].name;
                base_address = static_cast<uint16_t>(start);
            }
        }
    }
    if (!base.empty()) {
        append_text(out, "%s:\tEQU\t%s+%d\t;%s\n", entry.name.c_str(), base.c_str(),
                    static_cast<int>(static_cast<uint16_t>(entry.address - base_address)),
                    entry.comment.c_str());
    } else {
        append_text(out, "%s:\tEQU\t&H%04X\t;%s\n", entry.name.c_str(), entry.address,
                    entry.comment.c_str());
    }
}

// One entry of the two-column map list, as " %-16s:   %04Xh" followed by
// the gap to the second column or the line end.
void append_map_entry(std::string& out, const LabelEntry& entry, bool ends_line)
{
    const char* name = entry.name.c_str();  // the text up to any NUL, as %s shows it
    const size_t length = std::strlen(name);
    out += ' ';
    append_text_raw(out, std::string(name, length));
    if (length < 16) {
        out.append(16 - length, ' ');
    }
    out += ":   ";
    append_hex(out, entry.address, 4);
    out += ends_line ? "h\r\n" : "h        ";
}

}  // namespace

void note_written_piece(WrittenBody& body, uint16_t address, uint32_t span, bool labelled,
                        bool data)
{
    body.pieces.push_back(WrittenPiece{address, span, labelled, data});
}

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
        for (const LabelEntry& entry : labels.entries) {
            append_map_entry(out, entry, written % 2 != 0);
            ++written;
            if (out.size() >= kTextChunk) {
                write_output_part(file, out);
            }
        }
        if (written % 2 != 0) {
            append_text(out, "\n");
        }
    }
    const WorkImage& image = ctx.image;
    append_text(out, "\n START ADDRESS   = %04Xh\n", image.start_address);
    append_text(out, " END ADDRESS     = %04Xh\n", image.end_address);
    append_text(out, " EXECUTE ADDRESS = %04Xh\n", image.execute_address);
}

std::string build_source_header(RunContext& ctx, const WrittenBody& written)
{
    const LabelStore& labels = ctx.labels;
    const WorkImage& image = ctx.image;
    std::string out;
    append_text(out, "\n;%s%s - ", kBannerName, kBannerRevision);
    append_text(out, "DISASSEMBLY LIST OF [%s]\n\n", ctx.options.source_name.c_str());
    if (!labels.entries.empty()) {
        // One walk in list order: a used label outside the image is defined
        // by its address, one inside it only when it begins no line.
        const BodyIndex index = index_body(labels, written);
        for (size_t i = 0; i < labels.entries.size(); ++i) {
            const LabelEntry& entry = labels.entries[i];
            if (!entry.used) {
                continue;
            }
            if (inside_image(image, entry.address)) {
                append_inner_definition(out, labels, index, written, i);
            } else {
                append_text(out, "%s:\tEQU\t&H%04X\t;%s\n", entry.name.c_str(), entry.address,
                            entry.comment.c_str());
            }
        }
    }
    append_text(out, "\nORG\t&H%04X\n\n", image.start_address);
    if (image.execute_address != 0) {
        append_text(out, "START\tSTART\n\n");
    }
    return out;
}
