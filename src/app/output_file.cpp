#include "app/output_file.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

#include "app/platform.h"
#include "app/temp_files.h"
#include "formats/output_name.h"

namespace {

// The block in which a spill file is read back.
constexpr size_t kSpillBlock = 1u << 15;

bool write_text(int fd, std::string_view data)
{
    return write_all(fd, data.data(), data.size());
}

// Writes data as the output asks: as it stands, or with each CR LF as LF.
bool write_content(PendingOutput& output, std::string_view data)
{
    if (!output.lf_line_ends) {
        return write_text(output.fd, data);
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
    return write_text(output.fd, text);
}

bool to_standard_output(const PendingOutput& output)
{
    return output.path == "-";
}

bool fail_with_errno(PendingOutput& output);

// The run's standard output or error when target is that file, else -1: a
// name such as /dev/stdout that leads there is written to it, as a shell's
// redirection set it up, and never replaced.
int console_descriptor(const FileIdentity& target)
{
    for (const int fd : {kStandardOutput, kStandardError}) {
        const FileIdentity own = identity_of_descriptor(fd);
        if (target.known && own.known && own.device == target.device && own.inode == target.inode) {
            return fd;
        }
    }
    return -1;
}

// Whether what path leads to now is written through rather than replaced:
// a character device, a pipe, a socket, or through a link the run's own
// console (a plain file that a shell redirected the console to is
// replaced as every plain file is).
bool leads_through(const std::string& path, FileKind kind, const FileIdentity& target)
{
    unsigned mode = 0;
    return kind == FileKind::CharacterDevice || kind == FileKind::Pipe ||
           kind == FileKind::Socket || kind == FileKind::Other ||
           (kind == FileKind::Regular && console_descriptor(target) >= 0 &&
            !is_plain_file_entry(path, mode));
}

bool leads_through(const std::string& path)
{
    FileIdentity target;
    FileKind kind = FileKind::Other;
    return identify_path(path, target, kind) && leads_through(path, kind, target);
}

}  // namespace

bool is_written_through(const std::string& path)
{
    return path == "-" || leads_through(path);
}

std::string picture_folder_of(const std::string& path)
{
    return is_written_through(path) ? std::string() : folder_of(path, host_path_style());
}

namespace {

// Where a held output is written through: standard output, the run's own
// console, or the device or pipe its name leads to. -1 when it cannot be
// opened; close_after tells whether the descriptor was opened here.
int through_descriptor(const PendingOutput& output, bool& close_after)
{
    close_after = false;
    if (to_standard_output(output)) {
        return kStandardOutput;
    }
    FileIdentity target;
    FileKind kind = FileKind::Other;
    if (identify_path(output.path, target, kind) && console_descriptor(target) >= 0) {
        return console_descriptor(target);
    }
    close_after = true;
    return open_for_writing_through(output.path);
}

// Sends the finished temporary file where it is written through, whole.
bool copy_through(PendingOutput& output)
{
    bool close_after = false;
    const int target = through_descriptor(output, close_after);
    if (target < 0) {
        return fail_with_errno(output);
    }
    const int fd = open_for_reading(output.temp_path);
    if (fd < 0) {
        fail_with_errno(output);
        if (close_after) {
            close_descriptor(target);
        }
        return false;
    }
    std::string block(1 << 16, '\0');
    bool copied = true;
    for (;;) {
        const long long got = read_some(fd, block.data(), block.size());
        if (got <= 0) {
            copied = got == 0 || fail_with_errno(output);
            break;
        }
        if (!write_all(target, block.data(), static_cast<size_t>(got))) {
            copied = fail_with_errno(output);
            break;
        }
    }
    close_descriptor(fd);
    if (close_after && !close_descriptor(target) && copied) {
        copied = fail_with_errno(output);
    }
    return copied;
}

bool fail_with_errno(PendingOutput& output)
{
    output.failure = std::strerror(errno);
    return false;
}

// Checks what the name leads to now and picks the new file's mode. False
// with the reason when it may not be replaced.
bool check_target(PendingOutput& output, const FileIdentity& protect, unsigned& mode)
{
    mode = created_file_mode();
    FileIdentity target;
    FileKind kind = FileKind::Other;
    if (identify_path(output.path, target, kind)) {
        if (protect.known && target.device == protect.device && target.inode == protect.inode) {
            output.failure = "it is the source file";
            return false;
        }
        if (kind == FileKind::Folder) {
            output.failure = std::strerror(EISDIR);
            return false;
        }
        if (kind == FileKind::BlockDevice) {
            output.failure = "it is a block device";
            return false;
        }
        output.write_through = leads_through(output.path, kind, target);
        if (output.write_through) {
            return true;
        }
    }
    // A link in place of the output is replaced, not written through, so
    // only a plain file hands on its mode and must be writable.
    unsigned entry_mode = 0;
    if (is_plain_file_entry(output.path, entry_mode)) {
        if (!may_write(output.path)) {
            return fail_with_errno(output);
        }
        mode = entry_mode;
    }
    return true;
}

// Creates the temporary file that holds output.path's content: a short name
// of its own in the output's folder, so that the final rename never crosses
// file systems and any name that could be created directly can be written.
// What is written through is held in the folder for temporary files.
bool create_temporary(PendingOutput& output)
{
    std::string name = (to_standard_output(output) || output.write_through ? temporary_folder()
                                                   : folder_of(output.path, host_path_style())) +
                       ".hd61dis-XXXXXX";
    const int fd = create_listed_temp(name);
    if (fd < 0) {
        return fail_with_errno(output);
    }
    output.fd = fd;
    output.temp_path = name;
    return true;
}

// Writes data ahead of the commit; false (and the temporary file removed)
// when that fails.
bool write_part(PendingOutput& output, std::string_view data)
{
    const bool written = output.fd >= 0 && write_content(output, data);
    if (!written && output.fd >= 0) {
        fail_with_errno(output);
    }
    if (!written) {
        abandon_output(output);
    }
    return written;
}

// Drops output with the reason given.
bool fail_with(PendingOutput& output, const std::string& failure)
{
    output.failure = failure;
    abandon_output(output);
    return false;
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
      held_cr(other.held_cr),
      write_through(other.write_through)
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
        write_through = other.write_through;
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
    output.write_through = false;
    if (path.empty()) {
        output.failure = std::strerror(ENOENT);
        return false;
    }
    unsigned mode = 0600;
    if (!to_standard_output(output) && !check_target(output, protect, mode)) {
        return false;
    }
    if (!create_temporary(output)) {
        return false;
    }
    if (!set_file_mode(output.fd, mode)) {
        fail_with_errno(output);
        abandon_output(output);
        return false;
    }
    return true;
}

bool write_output_part(PendingOutput& output, std::string& data)
{
    const bool written = write_part(output, data);
    data.clear();
    return written;
}

bool finish_output(PendingOutput& output)
{
    if (output.fd < 0) {
        return !output.temp_path.empty();
    }
    if (output.held_cr) {
        output.held_cr = false;
        if (!write_text(output.fd, "\r")) {
            fail_with_errno(output);
            abandon_output(output);
            return false;
        }
    }
    const bool closed = close_descriptor(output.fd);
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
    if (to_standard_output(output) || output.write_through) {
        const bool copied = copy_through(output);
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

bool begin_spill(PendingOutput& spill, const std::string& path)
{
    abandon_output(spill);
    spill.path = path;
    spill.failure.clear();
    spill.lf_line_ends = false;
    spill.held_cr = false;
    spill.write_through = leads_through(path);  // held where its output is
    return create_temporary(spill);
}

bool append_spill(PendingOutput& output, PendingOutput& spill, std::string& buffer,
                  std::string* copy)
{
    if (output.fd < 0) {
        return false;
    }
    const bool held = spill.fd >= 0;
    bool read = held && seek_descriptor(spill.fd, 0);
    if (held && !read) {
        fail_with_errno(spill);
    }
    bool written = true;
    buffer.resize(kSpillBlock);
    while (read && written) {
        const long long got = read_some(spill.fd, buffer.data(), buffer.size());
        if (got <= 0) {
            read = got == 0 || fail_with_errno(spill);
            break;
        }
        const std::string_view block(buffer.data(), static_cast<size_t>(got));
        if (copy != nullptr) {
            copy->append(block);
        }
        written = write_part(output, block);
    }
    buffer.clear();
    abandon_output(spill);
    return written && (read || fail_with(output, spill.failure));
}

void abandon_output(PendingOutput& output)
{
    if (output.fd >= 0) {
        close_descriptor(output.fd);
        output.fd = -1;
    }
    if (!output.temp_path.empty()) {
        remove_listed_temp(output.temp_path);
        output.temp_path.clear();
    }
}
