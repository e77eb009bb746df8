/*
 * Gives tests two separately made views of one picture, so that a written file can be compared
 * with the data behind it. pillow_pixels lets Pillow decode the file, and band_view draws the same
 * text straight from the band bytes. bmp_file goes further and builds the whole expected file. The
 * shell commands, including the probes for Python and gcc, go through run_command.
 */
#include "support/picture_check.h"

#include <cstdio>

std::string run_command(const std::string& command, int& status)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    // pclose returns a wait status, in which exit code 1 appears as 256, so the callers here test
    // only for zero.
    status = pclose(pipe);
    return output;
}

bool pillow_available()
{
    int status = 0;
    run_command("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1", status);
    return status == 0;
}

bool gcc_available()
{
    int status = 0;
    run_command("gcc --version >/dev/null 2>&1", status);
    return status == 0;
}

std::string pillow_pixels(const TempFolder& folder, const std::string& name)
{
    folder.write("pixels.py",
                 "import sys\n"
                 "from PIL import Image\n"
                 "im = Image.open(sys.argv[1])\n"
                 "im.load()\n"
                 "g = im.convert('L')\n"
                 "w, h = g.size\n"
                 "print(w, h)\n"
                 "for y in range(h):\n"
                 "    print(''.join('#' if g.getpixel((x, y)) < 128 else '.' for x in range(w)))\n");
    int status = 0;
    std::string out = run_command(
        "/usr/bin/python3 " + folder.file("pixels.py") + " " + folder.file(name) + " 2>&1", status);
    // The script is removed again so that it does not appear among the folder's entries.
    std::remove(folder.file("pixels.py").c_str());
    if (status != 0) out = "pillow failed: " + out;
    return out;
}

std::string band_view(const std::vector<uint8_t>& bytes, uint32_t width, uint32_t height)
{
    std::string view = std::to_string(width) + " " + std::to_string(height) + "\n";
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // With width 192, pixel (3, 10) lies in band 1: index 192 + 3 = 195, mask 0x80 >> 2 =
            // 0x20.
            const size_t i = static_cast<size_t>(y / 8) * width + x;
            view += i < bytes.size() && (bytes[i] & (0x80 >> (y % 8))) ? '#' : '.';
        }
        view += '\n';
    }
    return view;
}

namespace {

void put32(std::string& s, size_t at, uint32_t v)
{
    // Lowest byte first, as BMP headers need: 62 is stored as 3E 00 00 00.
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

}  // namespace

std::string bmp_file(const std::vector<uint8_t>& bytes, uint32_t width, uint32_t height,
                     const std::string& background)
{
    // BMP rows are padded to whole groups of four bytes: width 33 gives 64 / 32 * 4 = 8.
    const uint32_t row = (width + 31) / 32 * 4;
    // The explicit length 58 is needed because the literal holds NUL bytes. The four bytes of
    // background complete the 62-byte header, so a background of another length would shift the
    // pixel data.
    std::string file("BM\0\0\0\0\0\0\0\0\x3E\0\0\0\x28\0\0\0\0\0\0\0\0\0\0\0\x01\0\x01\0"
                     "\0\0\0\0\0\0\0\0\xC4\x0E\0\0\xC4\x0E\0\0\0\0\0\0\0\0\0\0"
                     "\0\0\0\0",
                     58);
    file += background;
    put32(file, 2, 62 + row * height);
    put32(file, 18, width);
    put32(file, 22, height);
    put32(file, 34, row * height);
    for (uint32_t stored = 0; stored < height; ++stored) {
        // BMP stores the bottom row first: with height 64, stored row 0 is picture row 63.
        const uint32_t y = height - 1 - stored;
        // Set bits select palette entry 1, the background; a dark pixel clears its bit to select
        // entry 0. The padding bits stay set.
        std::string line(row, '\xFF');
        for (uint32_t x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y / 8) * width + x;
            if (i < bytes.size() && (bytes[i] & (0x80 >> (y % 8))))
                line[x / 8] &= static_cast<char>(~(0x80 >> (x % 8)));
        }
        file += line;
    }
    return file;
}
