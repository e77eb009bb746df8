// The hex dump reader of "--from xxd" over any file and any "/adr" values.
#include "formats/hex_dump.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_reader(read_hex_dump, LengthRule::NoLimit, data, size);
}
