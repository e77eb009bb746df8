/*
 * Replaces an output file in one step, by filling a temporary file beside it and renaming that
 * over the final name. begin_output must succeed first; parts may then be written ahead, and
 * commit_output writes the rest and renames. The descriptor and temporary name in PendingOutput
 * show what is still held, and abandon_output releases just that, so calling it again is harmless.
 */
#include "formats/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

// The mode a plainly created file gets: rw for all, less the umask.
mode_t created_file_mode()
{
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives mode
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

bool write_all(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t written = write(fd, data.data() + done, data.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // write may take fewer bytes than asked, so the loop goes on from there.
        done += static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

bool begin_output(PendingOutput& output, const std::string& path)
{
    output = PendingOutput{};
    output.path = path;
    struct stat info {};
    if (path.empty() || (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))) {
        return false;
    }
    // The temporary name extends the output's own name, so it lies in the
    // same folder and the final rename never crosses file systems.
    std::string pattern = path + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        return false;
    }
    output.fd = fd;
    output.temp_path = name.data();
    // mkstemp makes the file accessible to its owner only, and the rename would carry that mode
    // over to the output.
    if (fchmod(fd, created_file_mode()) != 0) {
        abandon_output(output);
        return false;
    }
    return true;
}

bool commit_output(PendingOutput& output, const std::string& data)
{
    if (output.fd < 0 || output.temp_path.empty()) {
        return false;
    }
    const bool written = write_all(output.fd, data);
    const bool closed = close(output.fd) == 0;
    // Cleared even if close failed, so that abandon_output does not close the same number again.
    output.fd = -1;
    if (!written || !closed || std::rename(output.temp_path.c_str(), output.path.c_str()) != 0) {
        abandon_output(output);
        return false;
    }
    output.temp_path.clear();
    return true;
}

bool write_output_part(PendingOutput& output, std::string& data)
{
    const bool written = output.fd >= 0 && write_all(output.fd, data);
    data.clear();
    if (!written) {
        abandon_output(output);
    }
    return written;
}

void abandon_output(PendingOutput& output)
{
    if (output.fd >= 0) {
        close(output.fd);
        output.fd = -1;
    }
    if (!output.temp_path.empty()) {
        unlink(output.temp_path.c_str());
        output.temp_path.clear();
    }
}
