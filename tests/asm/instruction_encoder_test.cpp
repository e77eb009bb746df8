/*
 * Checks the instruction encoder against the decoder and the text writer instead of against a full
 * table of expected bytes. instruction_text decodes raw bytes and formats them, and encode_text
 * splits such a text back into mnemonic and operands for the encoder. The parameterised test joins
 * the two and decodes the result once more. Two table tests cover what a round trip cannot show:
 * which of several equal encodings is picked, and which texts are refused. Decoder and encoder
 * must be given the same address and area switch, since a relative jump's text depends on them.
 */
#include "asm/instruction_encoder.h"

#include <gtest/gtest.h>

#include <string>

#include "disasm/instruction_text.h"
#include "disasm/opcode_map.h"

namespace {

// The text the source writer gives an instruction: mnemonic and operands,
// every address in hexadecimal (no label names one).
std::string instruction_text(const uint8_t* bytes, uint16_t address, bool word_area, bool named)
{
    static LabelStore labels;
    static LabelNames names(labels);
    LineLayout layout;
    layout.source = true;
    layout.tabs = false;
    layout.named_registers = named;
    std::string text;
    LineBuffer out(text);
    format_instruction(decode(bytes, DecodeMode{address, word_area}), names, layout, out);
    // The text is examined only after the flush, because the LineBuffer may still hold characters
    // until then.
    out.flush();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    // Drops the indent of the source layout. At least one other character must be left: for an
    // empty text the search gives npos and substr throws.
    return text.substr(text.find_first_not_of(' '));
}

Encoding encode_text(const InstructionEncoder& encoder, const std::string& text,
                     uint16_t address, bool word_area, bool named = false)
{
    static const LabelStore no_labels;
    // A text with no blank, such as "NOP", is all mnemonic: substr(0, npos) takes the whole string
    // and the operand list stays empty.
    const size_t blank = text.find(' ');
    const std::string mnemonic = text.substr(0, blank);
    std::vector<std::string> fields;
    std::vector<OperandItem> items;
    if (blank != std::string::npos) {
        EXPECT_TRUE(split_items(text.substr(blank), fields)) << text;
    }
    for (const std::string& field : fields) {
        items.push_back(read_item(field, no_labels));
    }
    return encoder.encode(mnemonic, items, Placement{address, word_area, named});
}

const InstructionEncoder& shared_encoder()
{
    // Built on first use and shared by all tests here, so the many thousand encodings of the round
    // trip pay for one construction.
    static const InstructionEncoder encoder;
    return encoder;
}

struct Space {
    bool word_area;
    bool named;
};

class EncoderRoundTrip : public ::testing::TestWithParam<Space> {};

// decode -> text -> encode gives bytes that decode to the same text and
// are no longer than the input.
TEST_P(EncoderRoundTrip, EveryFirstAndSecondByteWithASpreadOfTheOthers)
{
    const Space space = GetParam();
    const InstructionEncoder& encoder = shared_encoder();
    // Values for the third and fourth byte. Trying all of them would be 65536 times the work; five
    // pairs give 256 * 256 * 5 = 327680 instructions for each Space.
    const uint8_t spread[][2] = {{0x00, 0x00}, {0x1F, 0xE0}, {0x5A, 0xA5}, {0xE5, 0x3C}, {0xFF, 0xFF}};
    const uint16_t address = space.word_area ? 0x0400 : 0x7123;
    int failures = 0;
    // Ten failures end the run so that a broad fault does not flood the log. The innermost loop
    // does not look at the count, so up to 14 can be reported: 9 before a spread plus its 5.
    for (unsigned b0 = 0; b0 < 256 && failures < 10; ++b0) {
        for (unsigned b1 = 0; b1 < 256 && failures < 10; ++b1) {
            for (const auto& rest : spread) {
                const uint8_t bytes[4] = {static_cast<uint8_t>(b0), static_cast<uint8_t>(b1),
                                          rest[0], rest[1]};
                const std::string text = instruction_text(bytes, address, space.word_area, space.named);
                const Encoding encoding =
                    encode_text(encoder, text, address, space.word_area, space.named);
                // The limit is the room the instruction takes in this kind of area, which
                // taken_size derives from the decoded length.
                const uint8_t size = taken_size(decode(bytes, DecodeMode{address, space.word_area}).length,
                                                space.word_area);
                // The order matters: the encoder's bytes are decoded again only once an encoding
                // was found and its size is within the limit.
                const bool ok = encoding.found && encoding.size <= size &&
                                instruction_text(encoding.bytes.data(), address, space.word_area,
                                                 space.named) == text;
                if (!ok) {
                    ++failures;
                    ADD_FAILURE() << std::hex << "bytes " << b0 << " " << b1 << " "
                                  << unsigned(rest[0]) << " " << unsigned(rest[1]) << ": " << text
                                  << (encoding.found ? "" : " (no encoding)");
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Spaces, EncoderRoundTrip,
                         ::testing::Values(Space{false, false}, Space{false, true},
                                           Space{true, false}, Space{true, true}));

struct Canonical {
    const char* text;
    std::vector<uint8_t> bytes;
};

// Texts that several byte sequences decode to get the shortest, then the
// lowest: unused bits zero.
TEST(Encoder, ChoosesTheCanonicalEncoding)
{
    // Both JR rows follow from the address 0x7123 used below. The target is the address of the
    // displacement byte plus its value: 0x7124 + 0 for the plain jump, 0x7125 + 1 for the one
    // attached to LD.
    const Canonical cases[] = {
        {"LD $5,$31", {0x02, 0x05}},          // not 02 65 1F
        {"LD $5,$7", {0x02, 0x65, 0x07}},
        {"ROD $5", {0x18, 0x05}},             // 0x19 decodes alike
        {"LDL $5", {0x13, 0x05}},             // 0x53 with j clear too
        {"JR &H7124", {0xB7, 0x00}},          // displacement 0x80 gives the same target
        {"PRE KY,$3", {0x97, 0x23}},          // KY for k = 1 to 3
        {"NOP", {0xF8}},
        {"STW 52,($5)", {0xD0, 0x65, 0x34, 0x00}},
        {"JP Z,&H1234", {0x30, 0x34, 0x12}},
        {"LD $5,$31,JR &H7126", {0x02, 0x85, 0x01}},
    };
    for (const Canonical& c : cases) {
        const Encoding encoding = encode_text(shared_encoder(), c.text, 0x7123, false);
        ASSERT_TRUE(encoding.found) << c.text;
        // Only the first size elements of the byte buffer belong to the encoding, so the rest is
        // left out of the comparison.
        EXPECT_EQ(std::vector<uint8_t>(encoding.bytes.begin(), encoding.bytes.begin() + encoding.size),
                  c.bytes)
            << c.text;
    }
}

TEST(Encoder, RefusesWhatNoBytesDecodeTo)
{
    // 300 is more than a byte holds, and &H8000 lies 0xEDD bytes beyond 0x7123, too far for a
    // one-byte displacement. "LD $5" lacks its second operand.
    for (const char* text : {"LD $5,300", "JR &H8000", "FOO $1", "LD $5", "ST $1,(IY+$2)"}) {
        EXPECT_FALSE(encode_text(shared_encoder(), text, 0x7123, false).found) << text;
    }
}

}  // namespace
