#include "formats/plain_writers.h"

#include <cstdint>

#include "app/console.h"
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
    for (uint32_t i = 0; i < image.size && i < image.bytes.size(); ++i) {
        append_text(out, "*p++=0x%02X;", image.bytes[i]);
        if (i % 4 == 3) {
            append_text(out, "\n");
        }
    }
    append_text(out, "\n}\n");
    out += '\x1A';
    print_console(ctx.console, "C Language format File Created.\n");
    return 0;
}
