#pragma once
// The operating system under the tool's promises about files and the
// process. platform_posix.cpp and platform_windows.cpp implement it; the
// build takes the one for its target, so no other file asks which it is.
// Descriptors are the C runtime's and always carry bytes unchanged (the
// tool writes its own CR LF). A failing call leaves its reason in errno.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

#include "app/file_identity.h"
#include "formats/path_style.h"

// How file names are parted into folders here.
PathStyle host_path_style();

// Where a temporary file that is no output of its own is held, with a final
// separator: $TMPDIR, else /tmp; on Windows the user's folder for them.
std::string temporary_folder();

// Standard input's, output's and error's descriptors.
constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;

// The date and time now, in UTC; false when the clock cannot tell.
bool utc_now(std::tm& parts);

// --- The process

// Opens the null device on any of descriptors 0-2 that is closed, so that no
// output file can be given one of them and receive console text (the
// stand-in is told apart by standard_output_is_stand_in); and on
// Windows sets all three to binary, so that no line end is changed.
void hold_standard_descriptors();

// Keeps a console that went away, or a file size limit, from ending a run
// halfway (a write fails instead), and makes the ways a run is stopped
// from outside remove the listed temporary files (remove_all_listed_temps)
// before the process ends as it would have: SIGINT, SIGTERM and SIGHUP, or
// on Windows Ctrl-C, Ctrl-Break and the closing of the console. A stop the
// parent has switched off stays off.
void install_stop_cleanup();

// Runs step(data) with that clean-up held off: a stop that comes meanwhile
// takes effect once step is done, so it never sees the list half changed.
void run_with_cleanup_held(void (*step)(void* data), void* data);

template <typename Step>
void with_cleanup_held(Step step)
{
    run_with_cleanup_held([](void* data) { (*static_cast<Step*>(data))(); }, &step);
}

// --- Files by name

// Opens path for reading without ever waiting (a FIFO without a writer would
// otherwise wait for one); -1 when it cannot be opened. not_regular is set
// when it opened but is no regular file (a folder, FIFO or device); it is
// closed again then.
int open_regular_for_reading(const std::string& path, bool& not_regular);

// Opens a file of the tool's own for reading; -1 when it cannot be opened.
int open_for_reading(const std::string& path);

// Creates a new file from pattern, whose last six characters "XXXXXX" are
// replaced to make a name nobody uses, and opens it for writing, readable
// and writable by the user alone; -1 when it cannot be made.
int create_unique_file(std::string& pattern);

// Removes the file; safe while a stop is being handled.
void remove_file(const std::string& path);

// Moves the file over target in one step, replacing what target names.
bool replace_file(const std::string& path, const std::string& target);

// What kind of file a name finally leads to.
enum class FileKind { Regular, Folder, CharacterDevice, BlockDevice, Pipe, Socket, Other };

// What path leads to, through any link, and its kind. False when it leads
// to nothing. A device may have no identity (identity.known false).
bool identify_path(const std::string& path, FileIdentity& identity, FileKind& kind);

// Opens an existing file that is written through rather than replaced (a
// device or a pipe) for writing; -1 when it cannot be opened.
int open_for_writing_through(const std::string& path);

// True when standard output was closed as the run began, so that what is
// open there is only the stand-in of hold_standard_descriptors.
bool standard_output_is_stand_in();

// True when path names standard output by the system's own name for it
// (/dev/stdout, /dev/fd/1, /proc/self/fd/1, or a link that leads to one).
bool names_standard_output(const std::string& path);

// True when path itself (not through a link) is a plain file; mode is set to
// its permission bits then.
bool is_plain_file_entry(const std::string& path, unsigned& mode);

// Whether the user may write the existing file path; false with errno set.
bool may_write(const std::string& path);

// The permission bits a plainly created file gets: rw for all, less the
// umask.
unsigned created_file_mode();

// Gives the open file fd the permission bits mode; true where files have none.
bool set_file_mode(int fd, unsigned mode);

// --- Open descriptors

// Reads up to count bytes, going on after an interruption: the number read,
// 0 at the end of the file, -1 on failure.
long long read_some(int fd, void* out, size_t count);

// Writes all count bytes, going on after an interruption and a short write.
bool write_all(int fd, const void* data, size_t count);

// The size of the open file; false when it has none.
bool size_of_descriptor(int fd, uint64_t& size);

// Moves the read position of fd to position bytes from the start.
bool seek_descriptor(int fd, uint64_t position);

// Closes fd; false when the close reports a failed write.
bool close_descriptor(int fd);
