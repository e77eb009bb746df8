#include "formats/bmp.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "formats/bmp_header.h"

namespace {

constexpr uint32_t kPictureWidth = 192;
constexpr uint32_t kPictureRowBytes = kPictureWidth / 8;

ReadOutcome& refuse_bitmap(ReadOutcome& outcome)
{
    refuse(outcome, 0, "Illigal bitmap data file.");
    return outcome;
}

uint32_t brightness(const uint8_t* entry)
{
    return static_cast<uint32_t>(entry[0]) + entry[1] + entry[2];
}

// The picture holds picture_bytes bytes from its address; the image bytes
// after them are not drawn, which a warning says.
void warn_about_undrawn_bytes(const WorkImage& image, const std::string& output_name,
                              uint16_t picture_address, uint32_t offset, size_t picture_bytes,
                              Report& report)
{
    const uint32_t from_picture = image.size() > offset ? image.size() - offset : 0;
    if (from_picture <= picture_bytes) {
        return;
    }
    const uint32_t left_out = from_picture - static_cast<uint32_t>(picture_bytes);
    const unsigned first = (picture_address + picture_bytes) & 0xFFFFu;
    const unsigned last = (image.start_address + image.size() - 1) & 0xFFFFu;
    if (left_out == 1) {
        report_warning(report,
                       "%s: the picture holds the %zu bytes from &H%04X; the byte at &H%04X is not in it",
                       output_name.c_str(), picture_bytes, picture_address, first);
        return;
    }
    report_warning(report,
                   "%s: the picture holds the %zu bytes from &H%04X; "
                   "the %u bytes from &H%04X to &H%04X are not in it",
                   output_name.c_str(), picture_bytes, picture_address, static_cast<unsigned>(left_out),
                   first, last);
}

// What the headers of a one-bit BMP source say.
struct BmpLayout {
    uint32_t file_size = 0;
    uint32_t data_offset = 0;
    uint64_t width = 0;
    uint64_t height = 0;
    uint16_t bits_per_pixel = 0;
    bool top_down = false;  // rows stored from the top line down
    int dark_bit = 1;       // the bit value of a dark pixel

    uint64_t row_bytes() const { return bmp_row_bytes(static_cast<uint32_t>(width)); }
};

// Reads the file header, the information header (of 40 bytes, or a core
// header of 12) and the palette; false when they cannot be those of a
// picture.
bool parse_bmp_header(const uint8_t* header, BmpLayout& layout)
{
    if (header[0] != 0x42 || header[1] != 0x4D) {
        return false;
    }
    // The sizes are taken whole, so pictures of nearly 64 KB, whose files
    // pass 65535 bytes, can be read.
    layout.file_size = bmp_field32(header, 2);
    layout.data_offset = bmp_field32(header, 10);
    const uint32_t header_size = bmp_field32(header, 14);
    if ((header_size != 40 && header_size != 12) || header_size > layout.data_offset ||
        layout.data_offset >= layout.file_size) {
        return false;
    }
    if (header_size == 40) {
        const int64_t width = static_cast<int32_t>(bmp_field32(header, 18));
        int64_t height = static_cast<int32_t>(bmp_field32(header, 22));
        // A negative height marks rows stored from the top line down.
        layout.top_down = height < 0;
        height = height < 0 ? -height : height;
        if (width < 0 || height > INT32_MAX) {
            return false;
        }
        layout.width = static_cast<uint64_t>(width);
        layout.height = static_cast<uint64_t>(height);
        layout.bits_per_pixel = bmp_field16(header, 28);
    } else {
        layout.width = bmp_field16(header, 18);
        layout.height = bmp_field16(header, 20);
        layout.bits_per_pixel = bmp_field16(header, 24);
    }
    // Palette entries follow the information header; a gap of 20 bytes
    // between header and pixel data means a core palette of 3-byte entries.
    const size_t entry0 = 14 + header_size;
    const size_t entry1 = entry0 + (layout.data_offset - header_size == 20 ? 3 : 4);
    layout.dark_bit = brightness(header + entry1) > brightness(header + entry0) ? 0 : 1;
    return true;
}

// The pixel data are the bytes from the data offset to the stated file
// size, all of which the file must hold; rows they do not cover read as
// background of the 0xFF fill. Only the bytes the rows can use are kept.
// False when the file does not hold them.
bool read_pixel_data(InputSource& source, const BmpLayout& layout, std::vector<uint8_t>& pixels)
{
    const uint64_t data_size =
        std::min<uint64_t>(layout.file_size - layout.data_offset, layout.row_bytes() * layout.height);
    uint64_t actual_size = 0;
    if (!source_size(source, actual_size) || actual_size < layout.file_size ||
        !source_seek(source, layout.data_offset)) {
        return false;
    }
    pixels.assign(static_cast<size_t>(data_size), 0xFF);
    return pixels.empty() || source_read(source, pixels.data(), pixels.size()) == pixels.size();
}

}  // namespace

WriteOutcome write_bmp(const WorkImage& image, const std::string& output_name,
                       const WriterOptions& options)
{
    WriteOutcome outcome;
    std::string& out = outcome.bytes;
    const uint16_t picture_address =
        options.bitmap_start < image.start_address ? image.start_address : options.bitmap_start;
    const uint32_t offset = static_cast<uint32_t>(picture_address - image.start_address);

    // The picture height follows the image size, not the bytes after the picture address.
    const bool tall = image.size() > 768;
    const size_t picture_bytes = tall ? 1536 : 768;
    const uint32_t rows = tall ? 64 : 32;

    const uint8_t* header = bmp_header_template[tall ? 1 : 0];
    out.assign(reinterpret_cast<const char*>(header), kBmpHeaderSize);
    if (options.monochrome) {
        out.replace(kPaletteEntry1Offset, 4, reinterpret_cast<const char*>(kMonoPaletteEntry), 4);
    }

    std::vector<uint8_t> band_bytes(picture_bytes, 0);
    const size_t delivered = read_image_bytes(image, offset, band_bytes.data(), picture_bytes);
    std::vector<uint8_t> pixels(picture_bytes, 0xFF);
    draw_bands(band_bytes.data(), delivered, kPictureWidth, rows, kPictureRowBytes, pixels.data(),
               pixels.size());
    out.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());

    report_progress(outcome.report, "Pixel Size = 192 x %s\nBmp%sFile Created.\n", tall ? "64" : "32",
                   options.monochrome ? "(mono) " : " ");
    warn_about_undrawn_bytes(image, output_name, picture_address, offset, picture_bytes,
                             outcome.report);
    return outcome;
}

ReadOutcome read_bmp(InputSource& source, const ReaderOptions& options)
{
    ReadOutcome outcome;
    WorkImage& image = outcome.image;
    const std::vector<uint16_t>& addresses = options.load_addresses;
    image.start_address = addresses.empty() ? 0 : addresses[0];
    image.execute_address = addresses.size() > 1 ? addresses[1] : 0;

    uint8_t header[kBmpHeaderSize];
    BmpLayout layout;
    if (source_read(source, header, kBmpHeaderSize) < kBmpHeaderSize ||
        !parse_bmp_header(header, layout)) {
        return refuse_bitmap(outcome);
    }
    report_progress(outcome.report, "Pixel Size = %d x %d\nColor = %d\n",
                   static_cast<int>(layout.width), static_cast<int>(layout.height),
                   layout.bits_per_pixel);
    if (layout.bits_per_pixel != 1) {
        return refuse_bitmap(outcome);
    }

    // Band layout: a partial last band of lines still takes a full band.
    const uint64_t count = layout.width * ((layout.height + 7) / 8);
    const uint64_t room = kMaxImageSize - image.start_address;
    if (count > room) {
        refuse(outcome, 0, "Buffer over flow.(%u)",
               static_cast<unsigned>((image.start_address + count) & 0xFFFF));
        return outcome;
    }
    std::vector<uint8_t> pixels;
    if (!read_pixel_data(source, layout, pixels)) {
        return refuse_bitmap(outcome);
    }
    if (count == 0) {
        refuse(outcome, 0, "Temp File write error.");
        return outcome;
    }
    image.bytes.assign(static_cast<size_t>(count), 0);
    read_bands(pixels.data(), pixels.size(), static_cast<uint32_t>(layout.width),
               static_cast<uint32_t>(layout.height), layout.row_bytes(), layout.top_down,
               layout.dark_bit, image.bytes.data());
    image.read_limit = static_cast<uint16_t>(count);  // 65536 is held as 0
    image.end_address = static_cast<uint16_t>(image.start_address + count - 1);
    outcome.loaded = true;
    return outcome;
}
