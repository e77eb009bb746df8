#pragma once
// Raw binary sources: the file's bytes are the image.
#include "formats/image_reader.h"

// Loads the bytes at the first "/adr" value (the second is the execute
// address), never past address 0xFFFF; a warning names the bytes left out.
// Also serves every unknown extension.
ReadOutcome read_binary(InputSource& source, const ReaderOptions& options);

// read_binary for a source that its extension gave no other reader: first
// a warning when it begins like a text form that "--from" names.
ReadOutcome read_raw_source(InputSource& source, const ReaderOptions& options);
