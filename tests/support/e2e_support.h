#pragma once
// End-to-end support: runs the real hd61dis binary in a fresh temporary
// folder and gives back its console output, exit status and files.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct ToolRun {
    std::string console;  // everything written to standard output
    std::string errors;   // everything written to standard error
    int exit_status = -1;
};

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    void write(const std::string& name, const std::string& content) const;
    void write(const std::string& name, const std::vector<uint8_t>& content) const;
    // The file's whole content; empty when it does not exist.
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    // Names of every entry in the folder, sorted.
    std::vector<std::string> entries() const;

    // Runs hd61dis with args in this folder as the current directory.
    ToolRun run(const std::vector<std::string>& args) const;
    // As run, but the tool is killed by SIGALRM (exit status 128 + 14) when
    // it has not ended within seconds, so that a hang fails the test.
    ToolRun run(const std::vector<std::string>& args, unsigned seconds) const;
    // As run, with the folder's file input_name as standard input.
    ToolRun run_fed(const std::string& input_name, const std::vector<std::string>& args) const;

private:
    std::string path_;
};

// How a started run is wired: its standard output and error (-1 leaves the
// descriptor closed), and an optional limit on the size of the files it
// writes (a full disk, as far as the tool can tell). The run starts with
// the signal of that limit ignored, or at its default action (which ends
// the process) as after a shell's ulimit -f.
struct ToolSetup {
    int out_fd = -1;
    int err_fd = -1;
    long file_size_limit = -1;
    bool size_signal_ignored = true;
};

// Starts hd61dis in folder and returns at once with the child's pid.
int start_tool(const std::string& folder, const std::vector<std::string>& args,
               const ToolSetup& setup);

// Waits at most seconds for the child: its exit status, 128 + the signal
// that ended it, or -1 after killing it when the time ran out.
int wait_tool(int pid, int seconds);

// True when the tool under test is the Windows build (HD61_TOOL names an
// ".exe", run under wine).
bool tool_runs_on_windows();

// Skips a test of something Windows has no form of, naming it, when the tool
// under test is the Windows build.
#define SKIP_ON_WINDOWS_TOOL(what)                                        \
    if (tool_runs_on_windows()) GTEST_SKIP() << "no Windows form: " << what

// The banner every run prints first, and its text as the listing repeats it.
inline const std::string kBannerText = "HD61700 DISASSEMBLER FOR DOS Rev 0.30";
inline const std::string kBanner = kBannerText + "\n";

// Text with every "\n" turned into CR LF, for comparing listing files.
std::string crlf(const std::string& text);

#ifdef HD61DIS_SOURCE_DIR
// A file of the bundled example program, such as "demo.bin".
inline std::string example_file(const std::string& name)
{
    std::ifstream in(std::string(HD61DIS_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
#endif
