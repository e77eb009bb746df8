#include "formats/text_dump.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "app/console.h"
#include "formats/image_access.h"
#include "formats/loader.h"
#include "formats/source_checks.h"
#include "formats/text_lines.h"

namespace {

// Appends the pairs of text to the image; shown is the text printed with a
// failure. room is the number of bytes that fit above the start address.
// Returns false after printing the failure.
bool append_pairs(RunContext& ctx, std::string_view pairs, const std::string& shown, uint32_t room)
{
    WorkImage& image = ctx.image;
    for (size_t i = 0; i < pairs.size(); i += 2) {
        uint16_t value = 0;
        if (!scan_hex(pairs.substr(i), 2, value)) {
            print_console(ctx.console, "%s", shown.c_str());
            print_console(ctx.console, "Illigal data\n");
            return false;
        }
        if (image.size >= room) {
            print_console(ctx.console, "%s\n", shown.c_str());
            print_console(ctx.console, "Buffer over flow.\n");
            return false;
        }
        append_image_byte(image, static_cast<uint8_t>(value));
    }
    return true;
}

}  // namespace

int read_text_dump(RunContext& ctx, InputSource& source)
{
    if (!take_load_addresses(ctx)) {
        return 1;
    }
    WorkImage& image = ctx.image;
    clear_image_bytes(image);
    const uint32_t room = kMaxImageSize - image.start_address;

    // A line longer than the line buffer comes in pieces. The form has no
    // checksum that would show a lost rest, so every piece is read; a digit
    // left over at the end of a piece pairs with the first of the next.
    std::string piece;
    std::string carried;
    uint16_t result = 0;
    do {
        if (!read_image_line(ctx, source, piece, result)) {
            return 1;
        }
        const std::string text = carried + piece;
        const size_t paired = result == kLineCut ? text.size() - text.size() % 2 : text.size();
        carried = text.substr(paired);
        if (!append_pairs(ctx, std::string_view(text).substr(0, paired), text, room)) {
            return 1;
        }
    } while (result == 0 || result == kLineCut);

    image.end_address = static_cast<uint16_t>(image.start_address + image.size - 1);
    image.length = static_cast<uint16_t>(room);
    return 0;
}
