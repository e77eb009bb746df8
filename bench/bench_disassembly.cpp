// Times whole disassemblies of three 64 KB images in process and, for
// comparison, objdump on the same bytes. Not a test: run it with
// `make bench`.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/disassembly_run.h"

namespace {

struct Image {
    const char* name;
    std::vector<uint8_t> bytes;
    uint16_t execute = 0;
    bool from_execute = false;
};

Image random_image()
{
    Image image{"random bytes", {}};
    std::mt19937 random(61700);
    for (uint32_t i = 0; i < 65536; ++i) {
        image.bytes.push_back(static_cast<uint8_t>(random()));
    }
    return image;
}

// JP and CAL to random addresses, three bytes each.
Image branch_image()
{
    Image image{"jumps and calls", {}};
    std::mt19937 random(1700);
    while (image.bytes.size() + 3 <= 65536) {
        const uint16_t target = static_cast<uint16_t>(random());
        image.bytes.push_back(image.bytes.size() % 2 == 0 ? 0x37 : 0x77);
        image.bytes.push_back(static_cast<uint8_t>(target));
        image.bytes.push_back(static_cast<uint8_t>(target >> 8));
    }
    image.bytes.push_back(0xF7);
    return image;
}

// Every JR goes two bytes back, so with a start at the execute address at
// the top the start creeps down two bytes per pass: 32768 passes.
Image chain_image()
{
    Image image{"/s chain of JR", {}, 0xFFFE, true};
    for (uint32_t i = 0; i < 32768; ++i) {
        image.bytes.push_back(0xB0);
        image.bytes.push_back(0x83);
    }
    return image;
}

long peak_kilobytes(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss;
}

double disassemble(const Image& image, const std::string& folder, size_t& listing_size)
{
    std::ostringstream console;
    RunContext ctx(console);
    ctx.options.source_name = "BENCH.BIN";
    ctx.options.from_execute = image.from_execute;
    ctx.output_name = folder + "/bench.lst";
    for (uint8_t b : image.bytes) {
        append_image_byte(ctx.image, b);
    }
    ctx.image.start_address = 0;
    ctx.image.end_address = static_cast<uint16_t>(image.bytes.size() - 1);
    ctx.image.length = static_cast<uint16_t>(image.bytes.size());
    ctx.image.execute_address = image.execute;
    const auto begin = std::chrono::steady_clock::now();
    disassemble_image(ctx);
    const auto end = std::chrono::steady_clock::now();
    std::ifstream listing(ctx.output_name, std::ios::binary | std::ios::ate);
    listing_size = static_cast<size_t>(listing.tellg());
    return std::chrono::duration<double, std::milli>(end - begin).count();
}

// objdump on the raw bytes, output thrown away: wall time and peak memory.
double objdump(const std::string& path, long& peak)
{
    const auto begin = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        execlp("objdump", "objdump", "-D", "-b", "binary", "-m", "i8086", path.c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    peak = usage.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    return std::chrono::duration<double, std::milli>(end - begin).count();
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : ".";
    const Image images[] = {random_image(), branch_image(), chain_image()};
    std::printf("%-18s %12s %12s %14s %12s %12s\n", "64 KB image", "hd61dis ms", "peak KB",
                "listing bytes", "objdump ms", "peak KB");
    for (const Image& image : images) {
        const std::string path = folder + "/bench.bin";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.bytes.data()),
                   static_cast<std::streamsize>(image.bytes.size()));
        size_t listing_size = 0;
        const double ms = disassemble(image, folder, listing_size);
        const long peak = peak_kilobytes(RUSAGE_SELF);
        long objdump_peak = 0;
        const double objdump_ms = objdump(path, objdump_peak);
        std::printf("%-18s %12.1f %12ld %14zu %12.1f %12ld\n", image.name, ms, peak, listing_size,
                    objdump_ms, objdump_peak);
    }
    std::printf("(peak KB of hd61dis is the process peak so far, rising from row to row)\n");
    return 0;
}
