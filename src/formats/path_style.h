#pragma once
// How the file names of the system the tool runs on are built: which
// characters part folders, and whether a drive may open a name.
#include <cstddef>
#include <string>

enum class PathStyle {
    Posix,    // folders end at '/'
    Windows,  // folders end at '/' or '\', and "X:" may name a drive first
};

// Where the last component of path begins: after its last folder separator,
// or after a leading drive on Windows ("C:prog.bin"); 0 when it has neither.
size_t file_name_start(const std::string& path, PathStyle style);

// True when path does not start from the current folder: it begins with a
// separator, or on Windows with a drive.
bool is_rooted(const std::string& path, PathStyle style);
