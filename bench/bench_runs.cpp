// Times hd61dis as a whole process on 64 KB workloads, side by side with a
// floor program that only reads the image and writes as many bytes of text,
// with objdump, and with da65 when it is installed. Runs alternate between
// the programs; every figure is the median of the rounds. Not a test: run it
// with `make bench`.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// An odd count, so the median is a measured value: with 11 rounds, the sixth smallest.
constexpr int kRounds = 11;

// One benchmark case: the files to put in the folder, the switches to pass and the file whose size
// the floor program must match.
struct Workload {
    const char* name;
    // Raw bytes in a std::string, so zero bytes count; always use its size, never a C string
    // length.
    std::string image;                // written as bench.bin
    std::string symbols;              // symbol.h, empty for none
    std::vector<std::string> args;    // after the binary
    std::string output;               // the file the run writes
    // False for the conversion runs, which have no counterpart in objdump or da65; both columns
    // then show -1.
    bool compare_disassemblers = true;
};

// The fixed seed gives the same bytes on every run, so figures from different builds can be
// compared. Each draw supplies only its low eight bits.
std::string random_bytes(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes;
    for (size_t i = 0; i < count; ++i) bytes += static_cast<char>(random());
    return bytes;
}

// JP, CAL and LDW to random addresses in turn: about 17000 labels.
std::string branch_dense()
{
    std::mt19937 random(6170);
    std::string bytes;
    // The bound uses the longest record, four bytes. Three records take 3 + 3 + 4 = 10 bytes, so
    // 6553 full turns fill 65530 bytes, one more JP reaches 65533, and the loop stops there.
    for (uint32_t k = 0; bytes.size() + 4 <= 65536; ++k) {
        const uint16_t target = static_cast<uint16_t>(random());
        const char kinds[] = {'\x37', '\x77', '\xD1'};
        bytes += kinds[k % 3];
        if (k % 3 == 2) bytes += '\x05';
        // The address goes low byte first: 0x1234 is stored as 34 12.
        bytes += static_cast<char>(target);
        bytes += static_cast<char>(target >> 8);
    }
    // Fills the bytes the loop could not use, three here, to make the image exactly 64 KB.
    bytes.resize(65536, '\xF7');
    return bytes;
}

// count one-byte bit-pattern areas from 0, each drawn as a picture of its
// own by "/img": as many temporary files held at once.
std::string one_byte_pictures(uint32_t count)
{
    std::string symbols;
    for (uint32_t at = 0; at < count; ++at) {
        symbols += " SAB " + std::to_string(at) + "," + std::to_string(at) + "\n";
    }
    return symbols;
}

// 32,000 EQU lines in a chain, each name defined by the next one; hostile:
// every line uses a name defined on a later line, friendly: on an earlier one.
std::string chained_equ_source(bool hostile)
{
    constexpr int kNames = 32000;
    std::string text = "ORG &H7000\r\n";
    // Built by appending: the compiler misreads "N" + std::to_string(...) as an overlapping copy.
    const auto link = [&text](int i) {
        text.append(1, 'N').append(std::to_string(i)).append(": EQU ");
        if (i + 1 == kNames) {
            text.append("0");
        } else {
            text.append(1, 'N').append(std::to_string(i + 1)).append("+1");
        }
        text.append("\r\n");
    };
    for (int k = 0; k < kNames; ++k) link(hostile ? k : kNames - 1 - k);
    return text + "LDW $0,N0\r\nRTN\r\n";
}

// Routines with a message after each: every routine calls the next, loads,
// counts and loops back to its own start; "--trace" tells the messages
// from the code.
std::string program(size_t size)
{
    std::mt19937 random(6171);
    std::string bytes;
    const auto word = [&bytes](size_t value) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>((value >> 8) & 0xFF);
    };
    for (unsigned n = 0; bytes.size() + 64 <= size; ++n) {
        const size_t start = bytes.size();
        std::string body;
        for (int k = 3 + static_cast<int>(random() % 10); k > 0; --k) {
            switch (random() % 4) {
            case 0: body += std::string("\x42") + static_cast<char>(random() % 32) + static_cast<char>(random()); break;
            case 1: body += std::string("\x49\x00\x01", 3); break;
            case 2: body += '\xF8'; break;
            default:
                body += '\x30';
                body += static_cast<char>(start & 0xFF);
                body += static_cast<char>(start >> 8);
            }
        }
        const std::string message = "MESSAGE NUMBER " + std::to_string(n);
        bytes += '\x77';
        word(start + 3 + body.size() + 1 + message.size() + 1);
        bytes += body;
        bytes += '\xF7';
        bytes += message;
        bytes += '\0';
    }
    bytes.resize(size, '\xF7');
    return bytes;
}

// The time stays -1 unless the child exits with status 0, and median() relies on that mark. The
// peak is recorded even for a failed run.
struct Sample {
    double ms = -1;
    long peak_kb = 0;
};

// Runs args in folder with standard output and error thrown away.
Sample run_child(const std::string& folder, const std::vector<std::string>& args)
{
    // These pointers borrow the strings in args, which outlive the exec; the list must end in a
    // null pointer.
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // The child inherits a copy of any unwritten output, and its freopen would print that text a
    // second time.
    std::fflush(stdout);
    const auto begin = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // Only the child changes directory, so the paths used by the parent keep their meaning.
        if (chdir(folder.c_str()) != 0 || !std::freopen("/dev/null", "w", stdout) ||
            !std::freopen("/dev/null", "w", stderr)) {
            // _exit skips the exit handlers and stream buffers inherited from the parent; 127
            // reaches the parent as a failed run.
            _exit(127);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this child, whereas getrusage would give the largest peak among
    // all children so far.
    wait4(child, &status, 0, &usage);
    Sample sample;
    sample.peak_kb = usage.ru_maxrss;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        sample.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    }
    return sample;
}

// Takes a copy because it sorts. One failed round makes the whole figure -1, so a median never
// rests on partly failed runs.
double median(std::vector<double> values)
{
    if (values.empty() || *std::min_element(values.begin(), values.end()) < 0) return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The temporary stream closes at the end of the statement, so the file is complete before a child
// reads it.
void write_file(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
}

// Gives 0 for a missing file, which makes the floor program write no text.
long file_size(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : 0;
}

bool on_path(const char* program)
{
    const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

struct Row {
    double tool = -1, floor = -1, objdump = -1, da65 = -1;
    long peak = 0;
};

Row measure(const Workload& work, const std::string& folder, const std::string& tool,
            const std::string& floor_program, bool have_da65)
{
    write_file(folder + "/bench.bin", work.image);
    // Removes the symbol file of the previous workload, which would otherwise stay in the folder
    // for this one.
    std::remove((folder + "/symbol.h").c_str());
    if (!work.symbols.empty()) write_file(folder + "/symbol.h", work.symbols);
    std::vector<std::string> tool_args{tool};
    tool_args.insert(tool_args.end(), work.args.begin(), work.args.end());
    run_child(folder, tool_args);  // once first, to learn the output's size
    const std::string bytes = std::to_string(file_size(folder + "/" + work.output));
    std::vector<double> tool_ms, floor_ms, objdump_ms, da65_ms;
    Row row;
    // Running every program once per round spreads slow drifts of the machine over all of them
    // instead of charging one.
    for (int round = 0; round < kRounds; ++round) {
        const Sample sample = run_child(folder, tool_args);
        tool_ms.push_back(sample.ms);
        // Unlike the times, the peak is the largest of the rounds, not the median.
        row.peak = std::max(row.peak, sample.peak_kb);
        floor_ms.push_back(run_child(folder, {floor_program, "bench.bin", "floor.out", bytes}).ms);
        if (!work.compare_disassemblers) continue;
        // The shell is needed for the redirection, since run_child discards standard output; its
        // start-up is part of the objdump time.
        objdump_ms.push_back(
            run_child(folder, {"sh", "-c", "objdump -D -b binary -m i8086 bench.bin > objdump.out"}).ms);
        if (have_da65) da65_ms.push_back(run_child(folder, {"da65", "-o", "da65.out", "bench.bin"}).ms);
    }
    row.tool = median(tool_ms);
    row.floor = median(floor_ms);
    row.objdump = work.compare_disassemblers ? median(objdump_ms) : -1;
    row.da65 = have_da65 && work.compare_disassemblers ? median(da65_ms) : -1;
    return row;
}

std::vector<Workload> workloads()
{
    const std::string random64 = random_bytes(65536, 61700);
    const std::string all_data =
        "TBL: SAW 0,&H3FFF\nMSG: SAS &H4000,&H7FFF\nPIC: SAB &H8000,&H9FFF,8\n SA &HA000,&HFFFF\n";
    return {
        {"random 64 KB", random64, "", {"bench.bin", "/adr", "0"}, "bench.lst"},
        {"branch-dense 64 KB", branch_dense(), "", {"bench.bin", "/adr", "0"}, "bench.lst"},
        {"random 64 KB --xref", random64, "", {"bench.bin", "/adr", "0", "--xref"}, "bench.lst"},
        {"branch-dense 64 KB --xref", branch_dense(), "", {"bench.bin", "/adr", "0", "--xref"},
         "bench.lst"},
        {"all data 64 KB", random64, all_data, {"bench.bin", "/adr", "0"}, "bench.lst"},
        {"random 64 KB /nc", random64, "", {"bench.bin", "/adr", "0", "/nc"}, "bench.s"},
        {"/pj of 64 KB", random64, "", {"bench.bin", "/adr", "0", "/pj"}, "bench.hex", false},
        {"/c of 64 KB", random64, "", {"bench.bin", "/adr", "0", "/c"}, "bench.c", false},
        {"random 4 KB", random_bytes(4096, 61700), "", {"bench.bin", "/adr", "0"}, "bench.lst"},
        {"16384 pictures /img", std::string(16384, '\x81'), one_byte_pictures(16384),
         {"bench.bin", "/adr", "0", "/img"}, "bench.lst", false},
        {"65536 pictures /img", std::string(65536, '\x81'), one_byte_pictures(65536),
         {"bench.bin", "/adr", "0", "/img"}, "bench.lst", false},
        {"32000 EQU, later names", chained_equ_source(true), "",
         {"bench.bin", "--from", "asm", "/b", "-o", "bench.out"}, "bench.out", false},
        {"32000 EQU, earlier names", chained_equ_source(false), "",
         {"bench.bin", "--from", "asm", "/b", "-o", "bench.out"}, "bench.out", false},
        {"random 64 KB --trace", random64, "", {"bench.bin", "/adr", "0", "--trace", "--entry", "0"},
         "bench.lst"},
        {"branch-dense 64 KB --trace", branch_dense(), "",
         {"bench.bin", "/adr", "0", "--trace", "--entry", "0"}, "bench.lst"},
        {"program 64 KB", program(65536), "", {"bench.bin", "/adr", "0"}, "bench.lst"},
        {"program 64 KB --trace", program(65536), "",
         {"bench.bin", "/adr", "0", "--trace", "--entry", "0"}, "bench.lst"},
        {"program 4 KB --trace", program(4096), "",
         {"bench.bin", "/adr", "0", "--trace", "--entry", "0"}, "bench.lst"},
    };
}

// A time in ms, or a blank cell where the peer has no row (a negative time).
std::string cell(double ms)
{
    if (ms < 0) return "";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", ms);
    return text;
}

std::string ratio(double a, double b)
{
    if (a < 0 || b <= 0) return "";
    char text[16];
    std::snprintf(text, sizeof text, "%6.2f", a / b);
    return text;
}

}  // namespace

// bench FOLDER TOOL FLOOR: the folder receives the images and outputs.
int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: hd61_bench FOLDER HD61DIS FLOOR\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string tool = realpath(argv[2], nullptr);
    const std::string floor_program = realpath(argv[3], nullptr);
    const bool have_da65 = on_path("da65");
    // The bare process is taken as the peaks are: the largest of kRounds
    // runs, since the resident size of one and the same run moves by a few
    // hundred KB.
    long bare = 0;
    for (int round = 0; round < kRounds; ++round) {
        bare = std::max(bare, run_child(folder, {tool, "--version"}).peak_kb);
    }
    std::printf("median of %d alternating runs, wall ms; ratios are hd61dis / other\n\n", kRounds);
    std::printf("| workload | hd61dis | floor | vs floor | objdump | da65 | vs da65 | peak KB (bare %ld) |\n",
                bare);
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
    double time4 = -1, time64 = -1;
    std::vector<std::pair<std::string, Row>> rows;
    for (const Workload& work : workloads()) {
        const Row row = measure(work, folder, tool, floor_program, have_da65);
        rows.emplace_back(work.name, row);
        std::printf("| %s | %s | %s | %s | %s | %s | %s | %ld |\n", work.name, cell(row.tool).c_str(),
                    cell(row.floor).c_str(), ratio(row.tool, row.floor).c_str(), cell(row.objdump).c_str(),
                    cell(row.da65).c_str(), ratio(row.tool, row.da65).c_str(), row.peak);
        if (std::string(work.name) == "random 64 KB") time64 = row.tool;
        if (std::string(work.name) == "random 4 KB") time4 = row.tool;
    }
    std::printf("\n64 KB / 4 KB wall time: %s (16 would be linear in the bytes)\n",
                ratio(time64, time4).c_str());
    // Each picture is a temporary file held until the commit; the aim is
    // at most 2 (linear in the pictures, within 2x).
    double pictures16 = -1, pictures64 = -1;
    for (const auto& [name, row] : rows) {
        if (name == "16384 pictures /img") pictures16 = row.tool;
        if (name == "65536 pictures /img") pictures64 = row.tool;
    }
    std::printf("65536 pictures / 4 x 16384 pictures: %s (1 would be linear)\n",
                ratio(pictures64, 4 * pictures16).c_str());
    // "--xref" beside the same run without it (the aim is at most 1.2), and
    // "--trace" likewise (the aim is at most 1.1).
    for (const char* option_name : {" --xref", " --trace"}) {
        for (const auto& [name, row] : rows) {
            const size_t option = name.find(option_name);
            if (option == std::string::npos) continue;
            for (const auto& [plain_name, plain] : rows) {
                if (plain_name != name.substr(0, option)) continue;
                std::printf("%s / without: time %s, peak memory %s\n", name.c_str(),
                            ratio(row.tool, plain.tool).c_str(),
                            ratio(static_cast<double>(row.peak), static_cast<double>(plain.peak)).c_str());
            }
        }
    }
    double trace4 = -1, trace64 = -1;
    for (const auto& [name, row] : rows) {
        if (name == "program 4 KB --trace") trace4 = row.tool;
        if (name == "program 64 KB --trace") trace64 = row.tool;
    }
    std::printf("program 64 KB / 4 KB with --trace, wall time: %s (16 would be linear)\n",
                ratio(trace64, trace4).c_str());
    // Names used before their lines beside the same lines in the friendly order (the aim is at most 2).
    for (const auto& [name, row] : rows) {
        if (name != "32000 EQU, later names") continue;
        for (const auto& [friendly_name, friendly] : rows) {
            if (friendly_name == "32000 EQU, earlier names") {
                std::printf("%s / earlier names: time %s\n", name.c_str(), ratio(row.tool, friendly.tool).c_str());
            }
        }
    }
    if (!have_da65) std::printf("(da65 not installed: its columns are blank)\n");
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("Img", 0) == 0) {
            std::filesystem::remove(entry.path());
        }
    }
    return 0;
}
