// The text dump reader over any file and any "/adr" values.
#include "formats/text_dump.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_reader(read_text_dump, LengthRule::Room, data, size);
}
