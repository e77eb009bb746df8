#pragma once
// Text dump: lines of hexadecimal byte pairs without addresses or checksums.
#include "formats/image_reader.h"

// Places the pairs of all lines at consecutive addresses from the first
// "/adr" value; the second is the execute address.
ReadOutcome read_text_dump(InputSource& source, const ReaderOptions& options);
