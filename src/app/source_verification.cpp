/*
 * Assembles the source text again and compares the result with the run's image, first by start
 * address and then byte by byte. The offset of the first difference drives everything after it:
 * the verdict, the address and source line on the console, and which detail goes to the
 * diagnostics stream. The image is only read. The result serves as an exit status, 0 for identical
 * and 1 otherwise.
 */
#include "app/source_verification.h"

#include "app/assembly_loading.h"
#include "app/console.h"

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

}  // namespace

int verify_source(RunContext& ctx, const std::string& source_text)
{
    const std::string& name = ctx.output_name;
    const WorkImage& image = ctx.image;
    // The same word_area_end as the run's own is passed on, so that both directions agree on which
    // addresses are word-wide.
    const AssemblyResult assembled = assemble_text(source_text, name, ctx.options.word_area_end);
    if (!assembled.ok) {
        print_console(ctx.console, "Verify failed: the source does not assemble.\n");
        print_diagnostic(ctx.diagnostics, "%s:%llu: %s", name.c_str(),
                         static_cast<unsigned long long>(assembled.error_line),
                         assembled.message.c_str());
        return 1;
    }
    const std::vector<uint8_t>& again = assembled.image.bytes;
    const size_t k = first_difference(image.bytes, again);
    const bool same_start = assembled.image.start_address == image.start_address;
    // first_difference also stops at the end of the shorter string, so k must equal both sizes.
    // With 100 image bytes and 98 matching assembled ones, k is 98 and this test fails.
    if (same_start && k == image.bytes.size() && k == again.size()) {
        print_console(ctx.console, "Verified: %zu bytes re-assemble identically.\n", k);
        return 0;
    }
    // With equal starts, &H7000 and k = &H12 give &H7012; the mask keeps the address within 16
    // bits. With different starts the offsets do not line up, so the image's own start is named.
    const unsigned address = (image.start_address + (same_start ? k : 0)) & 0xFFFF;
    // k may lie just past the last assembled byte, where no line belongs to it; the line is then
    // given as 0.
    const unsigned long long line =
        k < assembled.line_of_byte.size() ? assembled.line_of_byte[k] : 0;
    print_console(ctx.console, "Verify failed at &H%04X (line %llu of %s).\n", address, line,
                  name.c_str());
    if (!same_start) {
        print_diagnostic(ctx.diagnostics, "%s: assembles from &H%04X, the image starts at &H%04X",
                         name.c_str(), assembled.image.start_address, image.start_address);
    } else if (k < again.size() && k < image.bytes.size()) {
        print_diagnostic(ctx.diagnostics, "%s:%llu: assembles to &H%02X at &H%04X, the image holds &H%02X",
                         name.c_str(), line, again[k], address, image.bytes[k]);
    } else {
        // One string is the start of the other here, so there is no pair of bytes to show and
        // again[k] or image.bytes[k] would be out of range. The two sizes are given instead.
        print_diagnostic(ctx.diagnostics, "%s:%llu: assembles to %zu bytes, the image holds %u",
                         name.c_str(), line, again.size(), image.size());
    }
    return 1;
}
