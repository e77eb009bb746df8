#pragma once
// Output files are whole or absent: a temporary file is created in the
// output's folder when the output is opened, the content is written to it,
// and at the end it is renamed over the output. A failure leaves any older
// file of that name untouched and no temporary file behind. A name that
// leads to a character device, a pipe or a socket, or to the run's own
// standard output or error, is not replaced: the content is held in the
// folder for temporary files and written through to it at the commit.
#include <string>

#include "app/file_identity.h"

struct PendingOutput {
    PendingOutput() = default;
    ~PendingOutput();
    PendingOutput(PendingOutput&& other) noexcept;
    PendingOutput& operator=(PendingOutput&& other) noexcept;
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;

    std::string path;       // the final name
    std::string temp_path;  // the temporary file, empty when none is held
    int fd = -1;            // open while the content is written
    std::string failure;    // why the last step failed, for the diagnostics
    // "--eol lf": every CR LF written becomes LF. A CR at the end of a part
    // waits for the next part, which may begin with its LF.
    bool lf_line_ends = false;
    bool held_cr = false;
    bool write_through = false;  // the commit writes to path instead of replacing it
};

// True when path is standard output ("-") or leads to what the commit
// writes through (a device, a pipe, a socket or the run's own console).
bool is_written_through(const std::string& path);

// The folder that the "/img" pictures of the output path go to: beside
// it, or the current folder ("") when it is written through, as a folder
// such as /dev is no place for them.
std::string picture_folder_of(const std::string& path);

// Creates the temporary file for path. False when path cannot be written:
// it names a folder, a block device, an existing file the user may not
// write, or (through any link) the file that protect identifies; or the
// temporary file cannot be created. Nothing is left behind then. A replaced file's mode bits are
// kept; a new file gets rw for all, less the umask.
bool begin_output(PendingOutput& output, const std::string& path,
                  const FileIdentity& protect = FileIdentity{});

// Writes data to the temporary file ahead of the commit and empties it, so
// that a large output is never held whole. False when writing fails; the
// temporary file is removed then, data is dropped all the same, and the
// commit fails.
bool write_output_part(PendingOutput& output, std::string& data);

// Closes the temporary file once everything is written; false (and the
// temporary file removed) when the close reports a failed write.
bool finish_output(PendingOutput& output);

// Renames the finished temporary file over the output; false (and the
// temporary file removed) when that fails.
bool publish_output(PendingOutput& output);

// Writes data, finishes and publishes in one step.
bool commit_output(PendingOutput& output, const std::string& data);

// Creates a temporary file where path's own would be held, for a
// part of the output that is written ahead and read back before the
// commit (a body whose header comes later). It is listed as every
// temporary file is, so a stopped or failed run leaves it behind neither.
// False with the reason when it cannot be created.
bool begin_spill(PendingOutput& spill, const std::string& path);

// Appends what was written to spill to output, block by block through
// buffer, and removes spill; each block goes to copy as well when one is
// given. False when reading or writing fails or spill failed before: output
// is abandoned then, with the reason.
bool append_spill(PendingOutput& output, PendingOutput& spill, std::string& buffer,
                  std::string* copy);

// Removes the temporary file, if one is held.
void abandon_output(PendingOutput& output);
