#include "app/platform.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "app/temp_files.h"

namespace {

// The lock that holds the clean-up off. The console's control handler runs
// on a thread of its own, so the list is guarded by a lock where POSIX
// blocks signals. A stop takes the lock and keeps it: the run waits on its
// next change of the list until the process has ended.
SRWLOCK& cleanup_lock()
{
    static SRWLOCK lock = SRWLOCK_INIT;
    return lock;
}

BOOL WINAPI end_after_cleanup(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        AcquireSRWLockExclusive(&cleanup_lock());
        remove_all_listed_temps();
        // Ended at once with the status the default handler gives, as a
        // signal ends a POSIX process: the exit code of the C runtime would
        // wait for the locks of a console write the run may be stuck in.
        TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
        return TRUE;
    default: return FALSE;
    }
}

// errno for the Windows error of the last call, so that std::strerror
// names it as it names the POSIX ones.
int errno_for_last_error()
{
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    default:
        return EIO;
    }
}

bool fail_with_last_error()
{
    errno = errno_for_last_error();
    return false;
}

// Opens path for reading its information only, through any link; the
// share flags let others go on using it.
HANDLE open_for_information(const std::string& path)
{
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const HANDLE handle = CreateFileA(path.c_str(), 0, share, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // The console (CON) opens only for reading or writing.
    return handle != INVALID_HANDLE_VALUE
               ? handle
               : CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

FileIdentity identity_of_handle(HANDLE handle)
{
    FileIdentity identity;
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &info)) {
        identity.known = true;
        identity.device = info.dwVolumeSerialNumber;
        identity.inode = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    }
    return identity;
}

// One of the characters the unique part of a temporary name is made of.
char name_character(unsigned value)
{
    static const char kCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    return kCharacters[value % (sizeof(kCharacters) - 1)];
}

// Fills name from at on with characters drawn from the clock, the process
// and the attempt, so that runs at the same time pick different names.
void fill_unique_part(std::string& name, size_t at, unsigned attempt)
{
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    uint64_t seed = static_cast<uint64_t>(now.QuadPart) ^ (GetCurrentProcessId() * 2654435761u) ^
                    (attempt * 40503u);
    for (size_t i = at; i < name.size(); ++i) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        name[i] = name_character(static_cast<unsigned>(seed >> 33));
    }
}

}  // namespace

PathStyle host_path_style()
{
    return PathStyle::Windows;
}

std::string temporary_folder()
{
    char folder[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(sizeof(folder), folder);
    if (length == 0 || length > MAX_PATH) {
        return std::string();
    }
    return std::string(folder, length);
}

bool utc_now(std::tm& parts)
{
    const std::time_t now = std::time(nullptr);
    return gmtime_s(&parts, &now) == 0;
}

void hold_standard_descriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (_get_osfhandle(fd) == -1 || _get_osfhandle(fd) == -2) {
            // Not inherited: that marks the stand-in.
            const int opened = _open("NUL", (fd == 0 ? _O_RDONLY : _O_WRONLY) | _O_NOINHERIT);
            if (opened >= 0 && opened != fd) {
                _dup2(opened, fd);
                _close(opened);
            }
        }
        _setmode(fd, _O_BINARY);
    }
}

void install_stop_cleanup()
{
    // A broken pipe is an error of the write on Windows, never a signal.
    SetConsoleCtrlHandler(end_after_cleanup, TRUE);
}

void run_with_cleanup_held(void (*step)(void* data), void* data)
{
    struct Held {
        Held() { AcquireSRWLockExclusive(&cleanup_lock()); }
        ~Held() { ReleaseSRWLockExclusive(&cleanup_lock()); }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
    } held;
    step(data);
}

int open_regular_for_reading(const std::string& path, bool& not_regular)
{
    not_regular = false;
    // Opening a pipe, device or folder by name never waits on Windows; what
    // opened is refused unless it is a file on a disk.
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        fail_with_last_error();
        return -1;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    not_regular = GetFileType(handle) != FILE_TYPE_DISK ||
                  !GetFileInformationByHandle(handle, &info) ||
                  (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const int fd = not_regular ? -1
                               : _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                                                 _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        CloseHandle(handle);
    }
    return fd;
}

int open_for_reading(const std::string& path)
{
    return _open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

int create_unique_file(std::string& pattern)
{
    const size_t at = pattern.size() >= 6 ? pattern.size() - 6 : 0;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        fill_unique_part(pattern, at, attempt);
        // Shared for deleting, so that a stop can remove it while it is open.
        const HANDLE handle = CreateFileA(pattern.c_str(), GENERIC_READ | GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                                           _O_RDWR | _O_BINARY | _O_NOINHERIT);
            if (fd < 0) {
                CloseHandle(handle);
                DeleteFileA(pattern.c_str());
            }
            return fd;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    fail_with_last_error();
    return -1;
}

void remove_file(const std::string& path)
{
    DeleteFileA(path.c_str());
}

bool replace_file(const std::string& path, const std::string& target)
{
    return MoveFileExA(path.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) ||
           fail_with_last_error();
}

bool standard_output_is_stand_in()
{
    // Closed still, a handle that leads nowhere, or the stand-in.
    const intptr_t raw = _get_osfhandle(kStandardOutput);
    if (raw == -1 || raw == -2) {
        return true;
    }
    const auto handle = reinterpret_cast<HANDLE>(raw);
    DWORD flags = 0;
    if (!GetHandleInformation(handle, &flags)) {
        return true;
    }
    SetLastError(NO_ERROR);
    const DWORD type = GetFileType(handle);
    if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) {
        return true;
    }
    // Under wine a closed descriptor may come as a handle of a disk file
    // that takes no write; writing nothing to a disk file tells.
    DWORD written = 0;
    if (type == FILE_TYPE_DISK && !WriteFile(handle, "", 0, &written, nullptr) &&
        GetLastError() == ERROR_INVALID_HANDLE) {
        return true;
    }
    return (flags & HANDLE_FLAG_INHERIT) == 0 && type == FILE_TYPE_CHAR;
}

bool names_standard_output(const std::string&)
{
    // Windows names the console, not standard output.
    return false;
}

bool identify_path(const std::string& path, FileIdentity& identity, FileKind& kind)
{
    const HANDLE handle = open_for_information(path);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    // NUL, CON and named pipes are no files on a disk and have no identity.
    const DWORD type = GetFileType(handle);
    BY_HANDLE_FILE_INFORMATION info{};
    bool known = true;
    if (type == FILE_TYPE_CHAR) {
        kind = FileKind::CharacterDevice;
    } else if (type == FILE_TYPE_PIPE) {
        kind = FileKind::Pipe;
    } else if (GetFileInformationByHandle(handle, &info)) {
        identity = identity_of_handle(handle);
        kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::Folder
                                                                      : FileKind::Regular;
    } else {
        known = false;
    }
    CloseHandle(handle);
    return known;
}

int open_for_writing_through(const std::string& path)
{
    return _open(path.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
}

bool is_plain_file_entry(const std::string& path, unsigned& mode)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        return false;
    }
    // Windows files carry no permission bits; a new file gets the folder's
    // permissions.
    mode = 0;
    return true;
}

bool may_write(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return fail_with_last_error();
    }
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        errno = EACCES;
        return false;
    }
    return true;
}

unsigned created_file_mode()
{
    return 0;
}

bool set_file_mode(int, unsigned)
{
    return true;
}

FileIdentity identity_of_descriptor(int fd)
{
    return fd < 0 ? FileIdentity{}
                  : identity_of_handle(reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
}

long long read_some(int fd, void* out, size_t count)
{
    const auto chunk = static_cast<unsigned>(count < INT_MAX ? count : INT_MAX);
    return _read(fd, out, chunk);
}

bool write_all(int fd, const void* data, size_t count)
{
    const auto* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < count) {
        const size_t left = count - done;
        const auto chunk = static_cast<unsigned>(left < INT_MAX ? left : INT_MAX);
        const int written = _write(fd, bytes + done, chunk);
        if (written < 0) {
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

bool size_of_descriptor(int fd, uint64_t& size)
{
    struct _stat64 info {};
    if (_fstat64(fd, &info) != 0 || info.st_size < 0) {
        return false;
    }
    size = static_cast<uint64_t>(info.st_size);
    return true;
}

bool seek_descriptor(int fd, uint64_t position)
{
    const auto offset = static_cast<long long>(position);
    return offset >= 0 && _lseeki64(fd, offset, SEEK_SET) == offset;
}

bool close_descriptor(int fd)
{
    return _close(fd) == 0;
}
