// The PBF reader over any file.
#include "formats/pbf.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_reader(read_pbf, LengthRule::Header, data, size);
}
