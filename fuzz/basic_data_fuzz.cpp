// The BASIC DATA reader over any file and any "/adr" values.
#include "formats/basic_data.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_reader(read_basic_data, LengthRule::Room, data, size);
}
