#pragma once
// Text dump: lines of hexadecimal byte pairs without addresses or checksums.
#include "app/run_context.h"
#include "formats/input_source.h"

// Places the pairs of all lines at consecutive addresses from the first
// "/adr" value; the second is the execute address.
int read_text_dump(RunContext& ctx, InputSource& source);
