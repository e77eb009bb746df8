// The one-bit BMP reader over any file and any "/adr" values.
#include "formats/bmp.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_reader(read_bmp, LengthRule::Size, data, size);
}
