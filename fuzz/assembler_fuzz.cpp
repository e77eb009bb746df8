// The assembler over any text: it gives an image or a reason, never more
// bytes than 64 KB, and every byte it gives has its source line. The first
// byte chooses the word-wide area; "#INCBIN" reads the rest of the input.
#include <string>

#include "asm/assembler.h"
#include "fuzz_support.h"

namespace {

const InstructionEncoder& shared_encoder()
{
    static const InstructionEncoder encoder;
    return encoder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 8192) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    AssemblyRequest request;
    request.text = text;
    request.word_area_end = (data[0] & 1) != 0 ? static_cast<uint16_t>(data[0] << 4) : 0;
    request.read_file = [&text](const std::string&, std::string& contents, std::string&) {
        contents = text;
        return true;
    };
    const AssemblyResult result = assemble_source(request, shared_encoder());
    if (result.ok) {
        FUZZ_CHECK(result.image.size() >= 1 && result.image.size() <= kMaxImageSize);
        FUZZ_CHECK(result.line_of_byte.size() == result.image.size());
        FUZZ_CHECK(static_cast<uint16_t>(result.image.start_address + result.image.size() - 1) ==
                   result.image.end_address);
    } else {
        FUZZ_CHECK(!result.message.empty());
    }
    return 0;
}
