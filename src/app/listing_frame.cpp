#include "app/listing_frame.h"


#include "app/body_text.h"
#include "disasm/line_buffer.h"
#include "formats/text_output.h"

namespace {

constexpr const char* kBannerName = "HD61700 DISASSEMBLER FOR DOS ";
constexpr const char* kBannerRevision = "Rev 0.30";
constexpr size_t kAddressCount = 65536;

bool inside_image(const WorkImage& image, uint16_t address)
{
    return address >= image.start_address && address <= image.end_address;
}

// Where each used label inside the image stands in the body, to define the
// ones that begin no line relative to the line that holds them.
struct BodyIndex {
    std::vector<int32_t> piece_at;        // first written piece covering an address
    std::vector<int32_t> labelled_start;  // in data pieces: latest labelled line start at or below
};

BodyIndex index_body(const LabelStore& labels, const WrittenBody& written)
{
    BodyIndex index;
    index.piece_at.assign(kAddressCount, -1);
    index.labelled_start.assign(kAddressCount, -1);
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
            if (label_at(labels, address) != nullptr && written.label_lines[address] != 0) {
                latest = address;
            }
            index.labelled_start[address] = latest;
        }
    }
    return index;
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
// nothing when a line begins with it.
void put_inner_definition(LineBuffer& out, const LabelStore& labels, const BodyIndex& index,
                          const WrittenBody& written, const LabelEntry& entry,
                          const std::string& comment)
{
    const bool first_here = label_at(labels, entry.address) == &entry;
    const int32_t covering = index.piece_at[entry.address];
    std::string_view base;
    uint16_t base_address = 0;
    if (covering >= 0) {
        const WrittenPiece& piece = written.pieces[covering];
        if (!piece.data) {
            const LabelEntry* line_label = piece.labelled ? label_at(labels, piece.address) : nullptr;
            if (first_here && piece.address == entry.address && line_label == &entry) {
                return;
            }
            if (line_label != nullptr) {
                base = line_label->name;
            }
            base_address = piece.address;
        } else {
            if (first_here && written.label_lines[entry.address] != 0) {
                return;
            }
            const int32_t start = index.labelled_start[entry.address];
            if (start >= 0) {
                base = label_at(labels, static_cast<uint16_t>(start))->name;
                base_address = static_cast<uint16_t>(start);
            }
        }
    }
    if (!base.empty()) {
        put_relative_definition(out, entry, base,
                                static_cast<uint16_t>(entry.address - base_address), comment);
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

}  // namespace

void note_written_piece(WrittenBody& body, uint16_t address, uint32_t span, bool labelled,
                        bool data)
{
    body.pieces.push_back(WrittenPiece{span, address, labelled, data});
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
        LineBuffer lines(out);
        for (const LabelEntry& entry : labels.entries) {
            put_map_entry(lines, entry, written % 2 != 0);
            ++written;
            if (out.size() >= kBodyChunk) {
                write_output_part(file, out);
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
                put_inner_definition(lines, labels, index, written, entry, comment);
            } else {
                put_address_definition(lines, entry, comment);
            }
        }
        lines.flush();
    }
    append_text(out, "\nORG\t&H%04X\n\n", image.start_address);
    if (image.execute_address != 0) {
        append_text(out, "START\t%s\n\n", ctx.start_label.c_str());
    }
    return out;
}
