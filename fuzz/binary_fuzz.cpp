// The raw binary reader over any file and any "/adr" values.
#include "formats/raw_binary.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_reader(read_binary, LengthRule::Size, data, size);
}
