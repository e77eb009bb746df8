/*
 * Runs the command-line tool as a child process and collects what it leaves behind. A blocking run
 * goes through run_in, which forks, points the child's output at capture files, waits, and reads
 * those files back into a ToolRun. start_tool and wait_tool split the same cycle in two, so that a
 * test can act while the child is running. Both kinds of child end in exec_tool, which takes its
 * program from tool_command, so HD61_TOOL redirects them alike and also decides whether runs get a
 * default time limit.
 */
#include "support/e2e_support.h"

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

TempFolder::TempFolder() {
    // mkdtemp needs the six X characters at the end and overwrites them in place, so path_ is set
    // only after the call has succeeded.
    std::string pattern = (std::filesystem::temp_directory_path() / "hd61dis-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Folders made read-only by a test are opened up again so they can go.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::write(const std::string& name, const std::string& content) const {
    std::ofstream out(file(name), std::ios::binary);
    out << content;
}

void TempFolder::write(const std::string& name, const std::vector<uint8_t>& content) const {
    write(name, std::string(content.begin(), content.end()));
}

std::string TempFolder::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempFolder::exists(const std::string& name) const {
    // lstat does not follow symbolic links, so a link whose target is gone still counts as
    // existing.
    struct stat info {};
    return lstat(file(name).c_str(), &info) == 0;
}

std::vector<std::string> TempFolder::entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no specified order; sorting lets a test compare the whole list with
    // a literal.
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// The command that runs the tool: the words of HD61_TOOL when it is set
// (such as "wine build-windows/hd61dis.exe"), else the binary built here.
std::vector<std::string> tool_command() {
    const char* chosen = std::getenv("HD61_TOOL");
    if (chosen == nullptr || chosen[0] == '\0') return {HD61DIS_BINARY};
    std::vector<std::string> words;
    std::istringstream text(chosen);
    // Words are split at white space alone; quotes have no special meaning.
    for (std::string word; text >> word;) words.push_back(word);
    return words;
}

// Replaces the forked child with the tool and args.
[[noreturn]] void exec_tool(const std::vector<std::string>& args) {
    std::vector<std::string> command = tool_command();
    command.insert(command.end(), args.begin(), args.end());
    // argv points into the strings of command, which must not change from here on. execvp needs
    // the null pointer at the end.
    std::vector<char*> argv;
    for (auto& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers copied from
    // the test process, which would otherwise run or be written twice.
    _exit(127);
}

}  // namespace

bool tool_runs_on_windows() {
    const std::vector<std::string> command = tool_command();
    const std::string& program = command.back();
    // The last word is the program even when a launcher such as wine comes first. The size check
    // keeps size() - 4 from wrapping on short names.
    return program.size() >= 4 && program.compare(program.size() - 4, 4, ".exe") == 0;
}

ToolRun TempFolder::run(const std::vector<std::string>& args) const {
    return run(args, 0);
}

namespace {

// One run of the tool in folder, its console and errors captured in files
// beside the folder.
ToolRun run_in(const std::string& folder, const std::vector<std::string>& args, unsigned seconds,
               const std::string& input_name = "") {
    // For /tmp/hd61dis-Ab12Cd this is /tmp/hd61dis-Ab12Cd.console, outside the folder so that
    // entries() does not list it. Runs in one folder share the name and so must not overlap.
    const std::string capture = folder + "/../" +
                                std::filesystem::path(folder).filename().string() + ".console";
    const std::string error_capture = capture + ".errors";
    ToolRun result;
    const pid_t child = fork();
    if (child == 0) {
        FILE* out = std::fopen(capture.c_str(), "wb");
        FILE* err = std::fopen(error_capture.c_str(), "wb");
        if (out == nullptr || err == nullptr || chdir(folder.c_str()) != 0) _exit(127);
        dup2(fileno(out), STDOUT_FILENO);
        dup2(fileno(err), STDERR_FILENO);
        if (!input_name.empty()) {
            // Opened after the chdir, so input_name is relative to the folder.
            FILE* in = std::fopen(input_name.c_str(), "rb");
            if (in == nullptr) _exit(127);
            dup2(fileno(in), STDIN_FILENO);
        }
        alarm(seconds);  // kept across execv; 0 sets no limit
        exec_tool(args);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A signal is reported as shells do it: SIGKILL, number 9, gives 137. Status 127 can also mean
    // that the child failed before the tool started.
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(capture, std::ios::binary);
    result.console.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    in.close();
    std::remove(capture.c_str());
    std::ifstream errors_in(error_capture, std::ios::binary);
    result.errors.assign(std::istreambuf_iterator<char>(errors_in), std::istreambuf_iterator<char>());
    errors_in.close();
    std::remove(error_capture.c_str());
    return result;
}

// Under wine, now and then a start of the tool fails or hangs before the
// tool runs: such a run prints nothing and fails. The tool itself prints a
// line on every failure, so that run is repeated, twice at most.
constexpr unsigned kWineRunLimit = 60;  // seconds, when the test sets none
// Two repeats make three starts, so a run that hangs each time under the default limit takes about
// 180 seconds.
constexpr int kWineRepeats = 2;

// A silent hang ended by the alarm counts as well, since its status of 142 is not zero.
bool wine_did_not_start(const ToolRun& run) {
    return run.console.empty() && run.errors.empty() && run.exit_status != 0;
}

}  // namespace

ToolRun TempFolder::run(const std::vector<std::string>& args, unsigned seconds) const {
    if (!tool_runs_on_windows()) return run_in(path_, args, seconds);
    ToolRun result = run_in(path_, args, seconds != 0 ? seconds : kWineRunLimit);
    for (int repeat = 0; repeat < kWineRepeats && wine_did_not_start(result); ++repeat) {
        std::fprintf(stderr, "note: wine did not start %s; the run is repeated\n", args[0].c_str());
        result = run_in(path_, args, seconds != 0 ? seconds : kWineRunLimit);
    }
    return result;
}

ToolRun TempFolder::run_fed(const std::string& input_name,
                           const std::vector<std::string>& args) const {
    // Only the time limit is adapted to wine here; a run with fed input is made once and not
    // repeated.
    const unsigned seconds = tool_runs_on_windows() ? kWineRunLimit : 0;
    return run_in(path_, args, seconds, input_name);
}

// Expects bare newlines: text that already holds CR LF would come out as CR CR LF.
std::string crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The parent returns the pid at once, and the caller must hand it to wait_tool so that the child
// is reaped. Everything after the fork check runs in the child alone.
int start_tool(const std::string& folder, const std::vector<std::string>& args,
               const ToolSetup& setup) {
    const pid_t child = fork();
    if (child != 0) return child;
    if (chdir(folder.c_str()) != 0) _exit(127);
    // Index i stands for descriptor i + 1: standard output first, then standard error.
    const int wired[2] = {setup.out_fd, setup.err_fd};
    for (int i = 0; i < 2; ++i) {
        if (wired[i] < 0) {
            close(i + 1);
        } else if (dup2(wired[i], i + 1) < 0) {
            _exit(127);
        }
    }
    if (setup.file_size_limit >= 0) {
        // Set explicitly because the child inherits the test's own setting, and an ignored signal
        // stays ignored across exec. When it is ignored, a write past the limit fails with EFBIG
        // instead of ending the process.
        signal(SIGXFSZ, setup.size_signal_ignored ? SIG_IGN : SIG_DFL);
        // The hard limit is set along with the soft one, so an unprivileged tool cannot raise it
        // again.
        const rlimit limit{static_cast<rlim_t>(setup.file_size_limit),
                           static_cast<rlim_t>(setup.file_size_limit)};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    exec_tool(args);
}

int wait_tool(int pid, int seconds) {
    // Polls about every 10 ms, so 5 seconds make 500 tries. With seconds at 0 the child is killed
    // without a poll.
    for (int waited = 0; waited < seconds * 100; ++waited) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        usleep(10000);
    }
    kill(pid, SIGKILL);
    // Reaps the killed child so that no zombie stays behind. The -1 returned next cannot be
    // mistaken for an exit status, which is never negative.
    waitpid(pid, nullptr, 0);
    return -1;
}
