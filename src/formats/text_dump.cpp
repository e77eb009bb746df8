#include "formats/text_dump.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "app/console.h"
#include "formats/image_access.h"
#include "formats/loader.h"
#include "formats/source_checks.h"
#include "formats/text_lines.h"

int read_text_dump(RunContext& ctx, InputSource& source)
{
    if (!take_load_addresses(ctx)) {
        return 1;
    }
    WorkImage& image = ctx.image;
    clear_image_bytes(image);
    const uint32_t room = kMaxImageSize - image.start_address;

    std::string line;
    uint16_t result = 0;
    do {
        if (!read_image_line(ctx, source, line, result)) {
            return 1;
        }
        const std::string_view pairs(line);
        for (size_t i = 0; i < pairs.size(); i += 2) {
            uint16_t value = 0;
            if (!scan_hex(pairs.substr(i), 2, value)) {
                print_console(ctx.console, "%s", line.c_str());
                print_console(ctx.console, "Illigal data\n");
                return 1;
            }
            if (image.size >= room) {
                print_console(ctx.console, "%s\n", line.c_str());
                print_console(ctx.console, "Buffer over flow.\n");
                return 1;
            }
            append_image_byte(image, static_cast<uint8_t>(value));
        }
    } while (result == 0);

    image.end_address = static_cast<uint16_t>(image.start_address + image.size - 1);
    image.length = static_cast<uint16_t>(room);
    return 0;
}
