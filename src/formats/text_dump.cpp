#include "formats/text_dump.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/hex_pairs.h"
#include "formats/source_checks.h"
#include "formats/text_lines.h"

namespace {

// Appends the pairs of text to the image; shown is the text reported with
// a failure at line_number. Returns false after refusing the source.
bool append_pairs(std::string_view pairs, const std::string& shown, uint64_t line_number,
                  ReadOutcome& outcome)
{
    uint16_t sum = 0;
    switch (append_hex_pairs(pairs, outcome.image, sum)) {
    case PairStop::BadPair:
        report_console(outcome.report, "%s", shown.c_str());
        refuse(outcome, line_number, "Illigal data");
        return false;
    case PairStop::NoRoom:
        report_console(outcome.report, "%s\n", shown.c_str());
        refuse(outcome, line_number, "Buffer over flow.");
        return false;
    case PairStop::End:
        break;
    }
    return true;
}

}  // namespace

ReadOutcome read_text_dump(InputSource& source, const ReaderOptions& options)
{
    ReadOutcome outcome;
    if (!take_load_addresses(options, outcome)) {
        return outcome;
    }
    WorkImage& image = outcome.image;
    const uint32_t room = kMaxImageSize - image.start_address;

    // A line longer than the line buffer comes in pieces. The form has no
    // checksum that would show a lost rest, so every piece is read; a digit
    // left over at the end of a piece pairs with the first of the next.
    std::string piece;
    std::string carried;
    uint16_t result = 0;
    do {
        if (!read_image_line(source, piece, result, outcome)) {
            return outcome;
        }
        const std::string text = carried + piece;
        const size_t paired = result == kLineCut ? text.size() - text.size() % 2 : text.size();
        carried = text.substr(paired);
        if (!append_pairs(std::string_view(text).substr(0, paired), text, source.line_counter,
                          outcome)) {
            return outcome;
        }
    } while (result == 0 || result == kLineCut);

    image.end_address = static_cast<uint16_t>(image.start_address + image.size() - 1);
    image.read_limit = static_cast<uint16_t>(room);
    outcome.loaded = true;
    return outcome;
}
