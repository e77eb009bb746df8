#include "dataareas/picture_extraction.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/console.h"
// Until pictures are handed to the run as requests, they are written here.
#include "app/output_file.h"
#include "disasm/list_line.h"
#include "formats/bmp_header.h"
#include "formats/output_name.h"
#include "formats/text_lines.h"
#include "symbols/status_codes.h"

namespace {

// A picture must fit the pixel area of the BMP writer.
constexpr uint16_t kMaxPictureArea = kPixelBufferSize;

struct PictureGeometry {
    uint32_t columns = 0;
    uint32_t rows = 0;
    uint32_t row_bytes = 0;
    uint32_t image_bytes = 0;
};

// Each byte is an eight-pixel column; with an element size above 1 the
// bytes wrap into bands of w columns, otherwise they form a single band.
PictureGeometry picture_geometry(uint16_t n, uint16_t w)
{
    PictureGeometry geometry;
    if (w > 1) {
        geometry.columns = w;
        geometry.rows = 8 * ((static_cast<uint32_t>(n) + w - 1) / w);
    } else {
        geometry.columns = n;
        geometry.rows = 8;
    }
    geometry.row_bytes = bmp_row_bytes(geometry.columns);
    geometry.image_bytes = geometry.row_bytes * geometry.rows;
    return geometry;
}

// Writes the picture to a temporary file beside the run's output, to be
// published with it at the end of the run. False when it cannot be held:
// another picture of this run has its name (compared without regard to
// case, as some file systems do), the name leads to the source, or the
// file cannot be written; the message and the reason are printed then.
bool hold_picture(RunContext& ctx, const std::string& file_name, uint16_t address,
                  std::string& picture)
{
    std::string upper_name;
    to_upper_copy(upper_name, file_name);
    if (!ctx.picture_names.insert(upper_name).second) {
        print_console(ctx.console, "Bitmap File [%s] not crated.\n", file_name.c_str());
        print_warning(ctx.diagnostics,
                      "%s: another picture of this run has that name; the area at &H%04X is "
                      "listed as bit patterns",
                      file_name.c_str(), address);
        ++ctx.warnings;
        return false;
    }
    PendingOutput output;
    if (!begin_output(output, folder_of(ctx.output_name) + file_name, ctx.source_identity) ||
        !write_output_part(output, picture) || !finish_output(output)) {
        print_console(ctx.console, "Bitmap File [%s] not crated.\n", file_name.c_str());
        print_diagnostic(ctx.diagnostics, "%s: %s", output.path.c_str(), output.failure.c_str());
        return false;
    }
    ctx.pictures.push_back(std::move(output));
    return true;
}

}  // namespace

int extract_picture(RunContext& ctx, uint16_t offset, uint16_t n, uint16_t w)
{
    if (n > kMaxPictureArea) {
        return 1;
    }

    ListLine& line = ctx.line;
    clear_list_line(line);
    line.address = static_cast<uint16_t>(ctx.image.start_address + offset);
    std::string file_name;
    if (label_name_at(ctx.labels, line.address, line.label) == status::kNormal) {
        file_name = line.label + ".bmp";
    } else {
        line.label.clear();
        char name[16];
        std::snprintf(name, sizeof name, "Img%04X.bmp", line.address);
        file_name = name;
    }
    line.mnemonic = "#INCBIN(" + file_name + ")";
    line.byte_count = 0;

    const PictureGeometry geometry = picture_geometry(n, w);
    std::string picture(reinterpret_cast<const char*>(bmp_header_template[0]), kBmpHeaderSize);
    uint8_t* header = reinterpret_cast<uint8_t*>(picture.data());
    set_bmp_field32(header, 2, geometry.image_bytes + kBmpHeaderSize);
    set_bmp_field32(header, 18, geometry.columns);
    set_bmp_field32(header, 22, geometry.rows);
    set_bmp_field32(header, 34, geometry.image_bytes);

    // Bytes past the image's end stay 0.
    std::vector<uint8_t> data(n, 0);
    read_image_bytes(ctx.image, offset, data.data(), data.size());
    // Wide elements can need more than the writer's pixel area; the buffer
    // is always as large as the picture.
    std::vector<uint8_t> pixels(geometry.image_bytes, 0xFF);
    draw_bands(data.data(), data.size(), geometry.columns, geometry.rows, geometry.row_bytes,
               pixels.data(), pixels.size());
    picture.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());

    return hold_picture(ctx, file_name, line.address, picture) ? 0 : 1;
}
