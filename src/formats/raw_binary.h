#pragma once
// Raw binary sources: the file's bytes are the image.
#include "formats/image_reader.h"

// Loads the bytes at the first "/adr" value (the second is the execute
// address), never past address 0xFFFF; a warning names the bytes left out.
// Also serves every unknown extension.
ReadOutcome read_binary(InputSource& source, const ReaderOptions& options);
