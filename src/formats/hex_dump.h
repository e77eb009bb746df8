#pragma once
// Hex dumps with addresses, as xxd writes them ("00007000: 4142 4344  AB")
// and as hexdump -C does ("00007000  41 42 43 44  |AB|"), read back into
// an image. The address column gives the load address; the character
// column is not read.
#include "formats/image_reader.h"

// Loads the dump from its first line's address. A "*" line repeats the
// line above up to the next address, as hexdump and xxd -a write runs of
// equal lines; any other gap between lines is filled with 0xFF and named in
// a warning. The first "/adr" value is the execute address.
ReadOutcome read_hex_dump(InputSource& source, const ReaderOptions& options);
