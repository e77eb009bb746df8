#include "app/source_verification.h"

#include <vector>

#include "app/assembly_loading.h"
#include "app/console.h"
#include "formats/number_text.h"

namespace {

// The first offset at which the two byte strings differ, or their common
// size when one is the start of the other.
size_t first_difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k]) {
        ++k;
    }
    return k;
}

// The bytes from first up to end (or the end of bytes) as hex pairs.
std::string hex_pairs(const std::vector<uint8_t>& bytes, size_t first, size_t end)
{
    std::string text;
    for (size_t k = first; k < end && k < bytes.size(); ++k) {
        append_hex(text, bytes[k], 2);
    }
    return text.empty() ? "no bytes" : text;
}

// Names the line whose bytes differ first: its address and what it
// assembles to against what the image holds there.
void report_byte_difference(RunContext& ctx, const AssemblyResult& assembled, size_t k)
{
    const std::string& name = ctx.output_name;
    const WorkImage& image = ctx.image;
    const std::vector<uint8_t>& again = assembled.image.bytes;
    const std::vector<uint32_t>& lines = assembled.line_of_byte;
    const unsigned long long line = k < lines.size() ? lines[k] : 0;
    print_console(ctx.console, "Verify failed at &H%04X (line %llu of %s).\n",
                  static_cast<unsigned>((image.start_address + k) & 0xFFFF), line, name.c_str());
    if (k >= again.size()) {
        print_diagnostic(ctx.diagnostics, "%s: assembles to %zu bytes, the image holds %u",
                         name.c_str(), again.size(), image.size());
        return;
    }
    size_t first = k;
    while (first > 0 && lines[first - 1] == line) {
        --first;
    }
    size_t end = k;
    while (end < lines.size() && lines[end] == line) {
        ++end;
    }
    print_diagnostic(ctx.diagnostics,
                     "%s:%llu: the line at &H%04X assembles to %s, the image holds %s",
                     name.c_str(), line, static_cast<unsigned>((image.start_address + first) & 0xFFFF),
                     hex_pairs(again, first, end).c_str(),
                     hex_pairs(image.bytes, first, end).c_str());
}

// A plain source may use encodings other than the image's own, or decode
// bytes that no instruction makes; "--exact" writes one that assembles to
// any image, so a failed check of a plain source says so.
void suggest_exact(RunContext& ctx)
{
    if (!ctx.options.exact) {
        print_diagnostic(ctx.diagnostics,
                         "%s: --exact writes a source that assembles to the image's own bytes",
                         ctx.output_name.c_str());
    }
}

}  // namespace

bool verify_source(RunContext& ctx, const std::string& source_text, size_t& verified_bytes)
{
    const std::string& name = ctx.output_name;
    const WorkImage& image = ctx.image;
    const AssemblyResult assembled =
        assemble_text(ctx, source_text, name, PictureOrigin::HeldPictures);
    if (!assembled.ok) {
        print_console(ctx.console, "Verify failed: the source does not assemble.\n");
        print_diagnostic(ctx.diagnostics, "%s:%llu: %s", name.c_str(),
                         static_cast<unsigned long long>(assembled.error_line),
                         assembled.message.c_str());
        suggest_exact(ctx);
        return false;
    }
    const size_t k = first_difference(image.bytes, assembled.image.bytes);
    if (assembled.image.start_address != image.start_address) {
        const unsigned long long line =
            k < assembled.line_of_byte.size() ? assembled.line_of_byte[k] : 0;
        print_console(ctx.console, "Verify failed at &H%04X (line %llu of %s).\n",
                      image.start_address, line, name.c_str());
        print_diagnostic(ctx.diagnostics, "%s: assembles from &H%04X, the image starts at &H%04X",
                         name.c_str(), assembled.image.start_address, image.start_address);
        return false;
    }
    if (k != image.bytes.size() || k != assembled.image.bytes.size()) {
        report_byte_difference(ctx, assembled, k);
        suggest_exact(ctx);
        return false;
    }
    if (assembled.image.execute_address != image.execute_address) {
        print_console(ctx.console, "Verify failed: the execute address differs.\n");
        print_diagnostic(ctx.diagnostics,
                         "%s: START gives the execute address &H%04X, the image's is &H%04X",
                         name.c_str(), assembled.image.execute_address, image.execute_address);
        return false;
    }
    verified_bytes = k;
    return true;
}

void print_verified(RunContext& ctx, size_t verified_bytes)
{
    print_console(ctx.console, "Verified: %zu bytes re-assemble identically.\n", verified_bytes);
}
