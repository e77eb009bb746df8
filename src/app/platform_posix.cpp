#include "app/platform.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "app/temp_files.h"

namespace {

extern "C" void end_after_cleanup(int signal_number)
{
    remove_all_listed_temps();
    // The handler was reset to the default on entry; the signal raised here
    // is delivered when it returns and ends the process as it would have.
    raise(signal_number);
}

void add_stop_signals(sigset_t& set)
{
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
}

}  // namespace

PathStyle host_path_style()
{
    return PathStyle::Posix;
}

std::string temporary_folder()
{
    const char* chosen = std::getenv("TMPDIR");
    std::string folder = chosen != nullptr && chosen[0] != '\0' ? chosen : "/tmp";
    return folder.back() == '/' ? folder : folder + "/";
}

bool utc_now(std::tm& parts)
{
    const std::time_t now = std::time(nullptr);
    return gmtime_r(&now, &parts) != nullptr;
}

void hold_standard_descriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            // open gives the lowest free descriptor, which is this one. No
            // descriptor a run inherits is closed on exec, so that flag
            // marks the stand-in.
            const int opened = open("/dev/null", (fd == 0 ? O_RDONLY : O_WRONLY) | O_CLOEXEC);
            if (opened != fd && opened >= 0) {
                close(opened);
            }
        }
    }
}

void install_stop_cleanup()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    // Past a file size limit (a shell's ulimit -f) a write then fails, and
    // the run reports it and removes its temporary files as for a full
    // disk, where the signal would end it with a temporary file left.
    sigaction(SIGXFSZ, &ignore, nullptr);

    struct sigaction cleanup {};
    cleanup.sa_handler = end_after_cleanup;
    sigemptyset(&cleanup.sa_mask);
    add_stop_signals(cleanup.sa_mask);
    cleanup.sa_flags = SA_RESETHAND;
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        sigaction(signal_number, nullptr, &previous);
        // A signal ignored by the parent (nohup, a background job) stays ignored.
        if (previous.sa_handler != SIG_IGN) {
            sigaction(signal_number, &cleanup, nullptr);
        }
    }
}

void run_with_cleanup_held(void (*step)(void* data), void* data)
{
    // The signals are blocked while step runs, and unblocked again also
    // when it throws (an allocation that failed).
    struct Blocked {
        sigset_t saved;
        Blocked()
        {
            sigset_t blocked;
            sigemptyset(&blocked);
            add_stop_signals(blocked);
            sigprocmask(SIG_BLOCK, &blocked, &saved);
        }
        ~Blocked() { sigprocmask(SIG_SETMASK, &saved, nullptr); }
        Blocked(const Blocked&) = delete;
        Blocked& operator=(const Blocked&) = delete;
    } blocked;
    step(data);
}

int open_regular_for_reading(const std::string& path, bool& not_regular)
{
    not_regular = false;
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; it is
    // cleared again once the file is known to be regular.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return fd;
    }
    struct stat info {};
    bool usable = false;
    if (fstat(fd, &info) == 0) {
        not_regular = !S_ISREG(info.st_mode);
        const int flags = not_regular ? -1 : fcntl(fd, F_GETFL);
        usable = flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
    }
    if (!usable) {
        const int saved_errno = errno;
        close(fd);
        errno = saved_errno;
        return -1;
    }
    return fd;
}

int open_for_reading(const std::string& path)
{
    return open(path.c_str(), O_RDONLY);
}

int create_unique_file(std::string& pattern)
{
    return mkstemp(pattern.data());
}

void remove_file(const std::string& path)
{
    unlink(path.c_str());
}

bool replace_file(const std::string& path, const std::string& target)
{
    return std::rename(path.c_str(), target.c_str()) == 0;
}

bool standard_output_is_stand_in()
{
    const int flags = fcntl(kStandardOutput, F_GETFD);
    return flags >= 0 && (flags & FD_CLOEXEC) != 0;
}

bool names_standard_output(const std::string& path)
{
    std::string at = path;
    // As many links as the system follows itself.
    for (int hop = 0; hop < 40; ++hop) {
        if (at == "/dev/stdout" || at == "/dev/fd/1" || at == "/proc/self/fd/1") {
            return true;
        }
        char target[4096];
        const ssize_t length = readlink(at.c_str(), target, sizeof target);
        if (length <= 0 || static_cast<size_t>(length) == sizeof target) {
            return false;
        }
        const std::string next(target, static_cast<size_t>(length));
        const size_t slash = at.rfind('/');
        at = next[0] == '/' || slash == std::string::npos ? next : at.substr(0, slash + 1) + next;
    }
    return false;
}

bool identify_path(const std::string& path, FileIdentity& identity, FileKind& kind)
{
    struct stat target {};
    if (stat(path.c_str(), &target) != 0) {
        return false;
    }
    identity.known = true;
    identity.device = target.st_dev;
    identity.inode = target.st_ino;
    const mode_t type = target.st_mode & S_IFMT;
    kind = type == S_IFREG    ? FileKind::Regular
           : type == S_IFDIR  ? FileKind::Folder
           : type == S_IFCHR  ? FileKind::CharacterDevice
           : type == S_IFBLK  ? FileKind::BlockDevice
           : type == S_IFIFO  ? FileKind::Pipe
           : type == S_IFSOCK ? FileKind::Socket
                              : FileKind::Other;
    return true;
}

int open_for_writing_through(const std::string& path)
{
    // No O_CREAT: what is written through exists; a FIFO's open waits for
    // its reader.
    return open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

bool is_plain_file_entry(const std::string& path, unsigned& mode)
{
    struct stat entry {};
    if (lstat(path.c_str(), &entry) != 0 || !S_ISREG(entry.st_mode)) {
        return false;
    }
    mode = static_cast<unsigned>(entry.st_mode & 07777);
    return true;
}

bool may_write(const std::string& path)
{
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

unsigned created_file_mode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<unsigned>(0666 & ~mask);
}

bool set_file_mode(int fd, unsigned mode)
{
    return fchmod(fd, static_cast<mode_t>(mode)) == 0;
}

FileIdentity identity_of_descriptor(int fd)
{
    FileIdentity identity;
    struct stat info {};
    if (fd >= 0 && fstat(fd, &info) == 0) {
        identity.known = true;
        identity.device = info.st_dev;
        identity.inode = info.st_ino;
    }
    return identity;
}

long long read_some(int fd, void* out, size_t count)
{
    for (;;) {
        const ssize_t got = read(fd, out, count);
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

bool write_all(int fd, const void* data, size_t count)
{
    const auto* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < count) {
        const ssize_t written = write(fd, bytes + done, count - done);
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

bool size_of_descriptor(int fd, uint64_t& size)
{
    struct stat info {};
    if (fstat(fd, &info) != 0 || info.st_size < 0) {
        return false;
    }
    size = static_cast<uint64_t>(info.st_size);
    return true;
}

bool seek_descriptor(int fd, uint64_t position)
{
    const auto offset = static_cast<off_t>(position);
    return offset >= 0 && static_cast<uint64_t>(offset) == position &&
           lseek(fd, offset, SEEK_SET) == offset;
}

bool close_descriptor(int fd)
{
    return close(fd) == 0;
}
