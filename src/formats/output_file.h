#pragma once
// Output files are whole or absent: the content is built in memory, a
// temporary file is created in the output's folder when the output is
// opened, and at the end the content is written to it and it is renamed
// over the output. A failure leaves any older file of that name untouched
// and no temporary file behind.
#include <string>

struct PendingOutput {
    std::string path;       // the final name
    std::string temp_path;  // the temporary file, empty when none is held
    int fd = -1;
};

// Creates the temporary file for path. False when it cannot be created
// (also when path names a folder); nothing is left behind then.
bool begin_output(PendingOutput& output, const std::string& path);

// Writes data to the temporary file and renames it over the output.
// False when writing or renaming fails; the temporary file is removed then.
bool commit_output(PendingOutput& output, const std::string& data);

// Writes data to the temporary file ahead of the commit and empties it, so
// that a large output is never held whole. False when writing fails; the
// temporary file is removed then, data is dropped all the same, and the
// commit fails.
bool write_output_part(PendingOutput& output, std::string& data);

// Removes the temporary file, if one is held.
void abandon_output(PendingOutput& output);
