#include "formats/plain_writers.h"

#include <cstdint>

#include "app/console.h"
#include "formats/image_access.h"
#include "formats/number_text.h"
#include "formats/text_output.h"

int write_binary(RunContext& ctx, std::string& out)
{
    const WorkImage& image = ctx.image;
    out.resize(image.size);
    const size_t delivered =
        read_image_bytes(image, 0, reinterpret_cast<uint8_t*>(out.data()), out.size());
    out.resize(delivered);
    print_console(ctx.console, "Bin File Created.\n");
    return 0;
}

int write_c_source(RunContext& ctx, std::string& out)
{
    const WorkImage& image = ctx.image;
    append_text(out, "main()\n{\nchar* p;\np=(char*)0x%04X;\n", image.start_address);
    const std::span<const uint8_t> bytes = image_contents(image);
    out.reserve(out.size() + 11 * bytes.size() + bytes.size() / 2 + 16);
    for (size_t i = 0; i < bytes.size(); ++i) {
        out += "*p++=0x";
        append_hex(out, bytes[i], 2);
        out += ';';
        if (i % 4 == 3) {
            append_line_end(out);
        }
    }
    append_text(out, "\n}\n");
    out += '\x1A';
    print_console(ctx.console, "C Language format File Created.\n");
    return 0;
}
