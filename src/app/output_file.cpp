#include "app/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "app/temp_files.h"
#include "formats/output_name.h"

namespace {

// The mode a plainly created file gets: rw for all, less the umask.
mode_t created_file_mode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

bool write_all(int fd, std::string_view data)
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
        done += static_cast<size_t>(written);
    }
    return true;
}

// Writes data as the output asks: as it stands, or with each CR LF as LF.
bool write_content(PendingOutput& output, std::string_view data)
{
    if (!output.lf_line_ends) {
        return write_all(output.fd, data);
    }
    std::string text;
    text.reserve(data.size() + 1);
    size_t at = 0;
    if (output.held_cr) {
        output.held_cr = false;
        if (data.empty() || data[0] != '\n') {
            text += '\r';
        }
    }
    while (at < data.size()) {
        const size_t cr = data.find('\r', at);
        if (cr == std::string_view::npos) {
            text.append(data.substr(at));
            break;
        }
        text.append(data.substr(at, cr - at));
        if (cr + 1 == data.size()) {
            output.held_cr = true;  // its LF may begin the next part
        } else if (data[cr + 1] != '\n') {
            text += '\r';
        }
        at = cr + 1;
    }
    return write_all(output.fd, text);
}

bool to_standard_output(const PendingOutput& output)
{
    return output.path == "-";
}

// Where a temporary file that is no output of its own is held: $TMPDIR,
// else /tmp, with a final '/'.
std::string temporary_folder()
{
    const char* chosen = std::getenv("TMPDIR");
    std::string folder = chosen != nullptr && chosen[0] != '\0' ? chosen : "/tmp";
    return folder.back() == '/' ? folder : folder + "/";
}

bool fail_with_errno(PendingOutput& output);

// Sends the finished temporary file to standard output, whole.
bool copy_to_standard_output(PendingOutput& output)
{
    const int fd = open(output.temp_path.c_str(), O_RDONLY);
    if (fd < 0) {
        return fail_with_errno(output);
    }
    std::string block(1 << 16, '\0');
    bool copied = true;
    for (;;) {
        const ssize_t got = read(fd, block.data(), block.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            copied = got == 0 || fail_with_errno(output);
            break;
        }
        if (!write_all(STDOUT_FILENO, std::string_view(block.data(), static_cast<size_t>(got)))) {
            copied = fail_with_errno(output);
            break;
        }
    }
    close(fd);
    return copied;
}

bool fail_with_errno(PendingOutput& output)
{
    output.failure = std::strerror(errno);
    return false;
}

// Checks what the name leads to now and picks the new file's mode. False
// with the reason when it may not be replaced.
bool check_target(PendingOutput& output, const FileIdentity& protect, mode_t& mode)
{
    mode = created_file_mode();
    struct stat target {};
    if (stat(output.path.c_str(), &target) == 0) {
        if (protect.known && target.st_dev == protect.device && target.st_ino == protect.inode) {
            output.failure = "it is the source file";
            return false;
        }
        if (S_ISDIR(target.st_mode)) {
            output.failure = std::strerror(EISDIR);
            return false;
        }
    }
    // A link in place of the output is replaced, not written through, so
    // only a plain file hands on its mode and must be writable.
    struct stat entry {};
    if (lstat(output.path.c_str(), &entry) == 0 && S_ISREG(entry.st_mode)) {
        if (faccessat(AT_FDCWD, output.path.c_str(), W_OK, AT_EACCESS) != 0) {
            return fail_with_errno(output);
        }
        mode = static_cast<mode_t>(entry.st_mode & 07777);
    }
    return true;
}

}  // namespace

PendingOutput::~PendingOutput()
{
    abandon_output(*this);
}

PendingOutput::PendingOutput(PendingOutput&& other) noexcept
    : path(std::move(other.path)),
      temp_path(std::exchange(other.temp_path, std::string())),
      fd(std::exchange(other.fd, -1)),
      failure(std::move(other.failure)),
      lf_line_ends(other.lf_line_ends),
      held_cr(other.held_cr)
{
}

PendingOutput& PendingOutput::operator=(PendingOutput&& other) noexcept
{
    if (this != &other) {
        abandon_output(*this);
        path = std::move(other.path);
        temp_path = std::exchange(other.temp_path, std::string());
        fd = std::exchange(other.fd, -1);
        failure = std::move(other.failure);
        lf_line_ends = other.lf_line_ends;
        held_cr = other.held_cr;
    }
    return *this;
}

bool begin_output(PendingOutput& output, const std::string& path, const FileIdentity& protect)
{
    abandon_output(output);
    output.path = path;
    output.failure.clear();
    output.lf_line_ends = false;
    output.held_cr = false;
    if (path.empty()) {
        output.failure = std::strerror(ENOENT);
        return false;
    }
    mode_t mode = 0600;
    if (!to_standard_output(output) && !check_target(output, protect, mode)) {
        return false;
    }
    // A short name of its own in the output's folder: the final rename never
    // crosses file systems, and any name that could be created directly can
    // be written. Standard output is held in the folder for temporary files.
    std::string name = (to_standard_output(output) ? temporary_folder() : folder_of(path)) +
                       ".hd61dis-XXXXXX";
    const int fd = create_listed_temp(name);
    if (fd < 0) {
        return fail_with_errno(output);
    }
    output.fd = fd;
    output.temp_path = name;
    if (fchmod(fd, mode) != 0) {
        fail_with_errno(output);
        abandon_output(output);
        return false;
    }
    return true;
}

bool write_output_part(PendingOutput& output, std::string& data)
{
    const bool written = output.fd >= 0 && write_content(output, data);
    if (!written && output.fd >= 0) {
        fail_with_errno(output);
    }
    data.clear();
    if (!written) {
        abandon_output(output);
    }
    return written;
}

bool finish_output(PendingOutput& output)
{
    if (output.fd < 0) {
        return !output.temp_path.empty();
    }
    if (output.held_cr) {
        output.held_cr = false;
        if (!write_all(output.fd, "\r")) {
            fail_with_errno(output);
            abandon_output(output);
            return false;
        }
    }
    const bool closed = close(output.fd) == 0;
    output.fd = -1;
    if (!closed) {
        fail_with_errno(output);
        abandon_output(output);
    }
    return closed;
}

bool publish_output(PendingOutput& output)
{
    if (!finish_output(output)) {
        return false;
    }
    if (to_standard_output(output)) {
        const bool copied = copy_to_standard_output(output);
        abandon_output(output);
        return copied;
    }
    if (!rename_listed_temp(output.temp_path, output.path)) {
        fail_with_errno(output);
        abandon_output(output);
        return false;
    }
    output.temp_path.clear();
    return true;
}

bool commit_output(PendingOutput& output, const std::string& data)
{
    if (output.fd < 0) {
        return false;
    }
    if (!write_content(output, data)) {
        fail_with_errno(output);
        abandon_output(output);
        return false;
    }
    return publish_output(output);
}

void abandon_output(PendingOutput& output)
{
    if (output.fd >= 0) {
        close(output.fd);
        output.fd = -1;
    }
    if (!output.temp_path.empty()) {
        remove_listed_temp(output.temp_path);
        output.temp_path.clear();
    }
}
