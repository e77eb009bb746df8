// The PJ HEX reader over any file and any "/adr" values.
#include "formats/hex_formats.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_reader(read_pj_hex, LengthRule::NoLimit, data, size);
}
