// A whole run of the tool: fuzzed switches, a fuzzed "symbol.h" and a fuzzed
// source file, through the real command-line entry, in a private folder.
//
// Input layout: the first line holds the source extension and up to seven
// switches separated by blanks ("BIN /adr &H7000 /s"); then the symbol file
// up to a line "@@@@"; then the source file. Without the "@@@@" line
// everything after the first line is the source and there is no symbol file.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "fuzz_support.h"

namespace {

std::string g_folder;

void remove_folder()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
}

void write_file(const std::string& name, const char* data, size_t size)
{
    std::ofstream out(name, std::ios::binary);
    out.write(data, static_cast<std::streamsize>(size));
}

std::vector<std::string> folder_entries()
{
    std::vector<std::string> names;
    DIR* dir = opendir(".");
    FUZZ_CHECK(dir != nullptr);
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    closedir(dir);
    return names;
}

void empty_folder()
{
    for (const auto& name : folder_entries()) {
        std::error_code ignored;
        std::filesystem::remove_all(name, ignored);
    }
}

// Letters and digits only, so every name the run writes has exactly one '.'
// and does not begin with one, as a left-behind temporary file would.
std::string source_extension(const std::string& token)
{
    std::string extension;
    for (char c : token) {
        if (std::isalnum(static_cast<unsigned char>(c)) && extension.size() < 4) {
            extension += c;
        }
    }
    return extension;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "hd61fuzz-XXXXXX").string();
    FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
    g_folder = pattern;
    FUZZ_CHECK(chdir(g_folder.c_str()) == 0);
    std::atexit(remove_folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    const char* end = text + size;
    const char* line_end = static_cast<const char*>(std::memchr(text, '\n', size));
    if (line_end == nullptr) {
        line_end = end;
    }

    std::vector<std::string> tokens;
    std::istringstream words(std::string(text, line_end));
    for (std::string word; words >> word && tokens.size() < 8;) {
        tokens.push_back(word);
    }
    const std::string source = "F." + source_extension(tokens.empty() ? "" : tokens[0]);

    const char* body = line_end < end ? line_end + 1 : end;
    static const char kMarker[] = "@@@@\n";
    const std::string rest(body, end);
    const size_t marker = rest.find(kMarker);
    empty_folder();
    if (marker == std::string::npos) {
        write_file(source, body, rest.size());
    } else {
        write_file("symbol.h", rest.data(), marker);
        const size_t image_at = marker + sizeof kMarker - 1;
        write_file(source, rest.data() + image_at, rest.size() - image_at);
    }

    std::vector<const char*> argv{"hd61dis", source.c_str()};
    for (size_t i = 1; i < tokens.size(); ++i) {
        // Long options could name files outside the private folder ("-o",
        // "--symbols"); the command-line target covers them. The trace's
        // options name none.
        const bool trace_option =
            tokens[i] == "--trace" || tokens[i] == "--entry" || tokens[i] == "--jump-table";
        if (tokens[i][0] != '-' || trace_option) {
            argv.push_back(tokens[i].c_str());
        }
    }
    std::ostringstream console;
    const int status = run_command_line(static_cast<int>(argv.size()), argv.data(), console);
    FUZZ_CHECK(status == 0 || status == 1);
    const std::vector<std::string> entries = folder_entries();
    for (const auto& name : entries) {
        FUZZ_CHECK(std::count(name.begin(), name.end(), '.') == 1 && name[0] != '.');
    }
    // A run that succeeds has written its listing, source or conversion.
    const size_t inputs = marker == std::string::npos ? 1 : 2;
    FUZZ_CHECK(status != 0 || entries.size() > inputs);
    empty_folder();
    return 0;
}
