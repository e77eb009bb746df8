/*
 * Builds a whole output file in memory, either the image bytes unchanged or C text that points p
 * at the start address and stores one byte per statement.
 */
#include "formats/plain_writers.h"

#include <cstdint>
#include <span>

#include "formats/image_access.h"
#include "formats/number_text.h"
#include "formats/text_output.h"

WriteOutcome write_binary(const WorkImage& image, const std::string&, const WriterOptions&)
{
    WriteOutcome outcome;
    const std::span<const uint8_t> bytes = image_contents(image);
    outcome.bytes.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    report_progress(outcome.report, "Bin File Created.\n");
    return outcome;
}

WriteOutcome write_c_source(const WorkImage& image, const std::string&, const WriterOptions&)
{
    WriteOutcome outcome;
    std::string& out = outcome.bytes;
    append_text(out, "main()\n{\nchar* p;\np=(char*)0x%04X;\n", image.start_address);
    const std::span<const uint8_t> bytes = image_contents(image);
    // A store takes 10 characters and every fourth adds CR LF, so 8 bytes need 84; the 108
    // reserved also cover the closing lines.
    out.reserve(out.size() + 11 * bytes.size() + bytes.size() / 2 + 16);
    for (size_t i = 0; i < bytes.size(); ++i) {
        out += "*p++=0x";
        append_hex(out, bytes[i], 2);
        out += ';';
        if (i % 4 == 3) {
            append_line_end(out);
        }
    }
    // The leading line end closes a partly filled row; after a full row of four it leaves an empty
    // line.
    append_text(out, "\n}\n");
    out += '\x1A';
    report_progress(outcome.report, "C Language format File Created.\n");
    return outcome;
}
