#pragma once
// Source files for the readers: a regular file, opened without ever
// blocking, and read as the stream of an InputSource.
#include <string>

#include "app/file_identity.h"
#include "formats/input_source.h"

// Why a file could not be opened as a source.
enum class OpenFailure {
    None,
    Missing,     // there is no file of that name
    NotRegular,  // a folder, FIFO, device or socket
    Unreadable,  // it exists but cannot be opened for reading
    LinkLoop,    // its links lead round in a loop
};

// What failure says, for the diagnostics: "no such file" and the like.
const char* open_failure_text(OpenFailure failure);

// Opens path as source, reading the file from its start. The open itself
// never blocks (a FIFO without a writer would otherwise wait for one);
// anything but a regular file is refused. On false, failure (when given)
// says why. identity (when given) is set to the opened file's identity.
// close_source ends the reading and closes the file.
bool open_file_source(InputSource& source, const std::string& path,
                      OpenFailure* failure = nullptr, FileIdentity* identity = nullptr);

// A source that reads the open descriptor fd and closes it at the end.
InputSource descriptor_source(int fd);

// The name that stands for standard input as the source.
inline const std::string kStandardInputName = "-";

// Reads standard input to its end into contents, at most one byte more
// than kSourceReadLimit (too_large then). False after a read error.
bool read_standard_input(std::string& contents, bool& too_large);
