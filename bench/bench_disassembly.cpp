// Times whole disassemblies of four 64 KB images, in process and as runs of
// the real hd61dis binary (wall time and peak memory of the child), and
// for comparison objdump on the same bytes. Not a test: run it with
// `make bench`. Every time is the best of a few runs.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

constexpr int kRounds = 5;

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

// JP, CAL and LDW to random addresses in turn: about 17000 labels of all
// three kinds.
Image reference_image()
{
    Image image{"jumps, calls, data", {}};
    std::mt19937 random(6170);
    for (uint32_t k = 0; image.bytes.size() + 4 <= 65536; ++k) {
        const uint16_t target = static_cast<uint16_t>(random());
        const uint8_t kinds[] = {0x37, 0x77, 0xD1};
        image.bytes.push_back(kinds[k % 3]);
        if (k % 3 == 2) {
            image.bytes.push_back(0x05);  // LDW $5,...
        }
        image.bytes.push_back(static_cast<uint8_t>(target));
        image.bytes.push_back(static_cast<uint8_t>(target >> 8));
    }
    image.bytes.resize(65536, 0xF7);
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

// Runs a program in folder with its output thrown away: wall time in ms
// (-1 when it fails) and its peak memory in KB.
double run_child(const std::string& folder, const std::vector<std::string>& args, long& peak)
{
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::fflush(stdout);  // else the child's freopen writes the pending table a second time
    const auto begin = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0 || !std::freopen("/dev/null", "w", stdout)) {
            _exit(127);
        }
        execvp(argv[0], argv.data());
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

struct Figures {
    double in_process_ms = 1e9;
    double binary_ms = 1e9;
    long binary_peak = 0;
    size_t listing_size = 0;
    double objdump_ms = 1e9;
    long objdump_peak = 0;
};

Figures measure(const Image& image, const std::string& folder, const std::string& binary)
{
    std::ofstream(folder + "/bench.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.bytes.data()),
               static_cast<std::streamsize>(image.bytes.size()));
    std::vector<std::string> args = {binary, "bench.bin", "/adr", "0"};
    if (image.from_execute) {
        args.push_back(std::to_string(image.execute));
        args.push_back("/s");
    }
    const std::vector<std::string> objdump_args = {"objdump", "-D", "-b", "binary", "-m", "i8086",
                                                   "bench.bin"};
    Figures figures;
    for (int round = 0; round < kRounds; ++round) {
        figures.in_process_ms =
            std::min(figures.in_process_ms, disassemble(image, folder, figures.listing_size));
        long peak = 0;
        const double binary_ms = run_child(folder, args, peak);
        figures.binary_ms = binary_ms < 0 ? -1 : std::min(figures.binary_ms, binary_ms);
        figures.binary_peak = std::max(figures.binary_peak, peak);
        const double objdump_ms = run_child(folder, objdump_args, peak);
        figures.objdump_ms = objdump_ms < 0 ? -1 : std::min(figures.objdump_ms, objdump_ms);
        figures.objdump_peak = std::max(figures.objdump_peak, peak);
    }
    return figures;
}

}  // namespace

// bench [folder [hd61dis binary]]: the folder receives the images and
// listings; the binary defaults to folder/hd61dis.
int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : ".";
    char* resolved = realpath((argc > 2 ? std::string(argv[2]) : folder + "/hd61dis").c_str(),
                              nullptr);
    const std::string binary = resolved != nullptr ? resolved : "hd61dis";
    std::free(resolved);
    const Image images[] = {random_image(), branch_image(), reference_image(), chain_image()};
    std::printf("64 KB image, best of %d   | in process | hd61dis binary      | listing   | "
                "objdump -D i8086\n",
                kRounds);
    std::printf("                          |         ms |       ms |  peak KB |     bytes |"
                "       ms |  peak KB\n");
    std::printf("--------------------------+------------+----------+----------+-----------+"
                "----------+---------\n");
    for (const Image& image : images) {
        const Figures f = measure(image, folder, binary);
        std::printf("%-25s | %10.1f | %8.1f | %8ld | %9zu | %8.1f | %8ld\n", image.name,
                    f.in_process_ms, f.binary_ms, f.binary_peak, f.listing_size, f.objdump_ms,
                    f.objdump_peak);
    }
    std::printf("(hd61dis binary: %s; -1 ms marks a failed run)\n", binary.c_str());
    return 0;
}
