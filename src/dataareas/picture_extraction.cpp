#include "dataareas/picture_extraction.h"

#include <string>
#include <vector>

#include "formats/bmp_header.h"
#include "formats/number_text.h"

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

}  // namespace

bool draw_picture(DataOutput& out, uint16_t offset, uint16_t n, uint16_t w,
                  PictureRequest& request)
{
    if (n > kMaxPictureArea) {
        return false;
    }

    ListLine& line = out.line;
    clear_list_line(line);
    line.address = static_cast<uint16_t>(out.image.start_address + offset);
    if (const LabelEntry* label = use_label_at(out.labels, line.address)) {
        line.label = label->name;
        request.file_name = line.label + ".bmp";
    } else {
        request.file_name = hex_text("Img", line.address, 4) + ".bmp";
    }
    request.address = line.address;
    line.mnemonic = "#INCBIN(" + request.file_name + ")";
    line.byte_count = 0;

    const PictureGeometry geometry = picture_geometry(n, w);
    std::string& picture = request.bytes;
    picture.assign(reinterpret_cast<const char*>(bmp_header_template[0]), kBmpHeaderSize);
    uint8_t* header = reinterpret_cast<uint8_t*>(picture.data());
    set_bmp_field32(header, 2, geometry.image_bytes + kBmpHeaderSize);
    set_bmp_field32(header, 18, geometry.columns);
    set_bmp_field32(header, 22, geometry.rows);
    set_bmp_field32(header, 34, geometry.image_bytes);

    // Bytes past the image's end stay 0.
    std::vector<uint8_t> data(n, 0);
    read_image_bytes(out.image, offset, data.data(), data.size());
    // Wide elements can need more than the writer's pixel area; the buffer
    // is always as large as the picture.
    std::vector<uint8_t> pixels(geometry.image_bytes, 0xFF);
    draw_bands(data.data(), data.size(), geometry.columns, geometry.rows, geometry.row_bytes,
               pixels.data(), pixels.size());
    picture.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());
    return true;
}
