#include "asm/round_trip_check.h"

#include "disasm/opcode_map.h"

RoundTripCheck::RoundTripCheck(const InstructionEncoder& encoder)
    : encoder_(encoder), names_(no_labels_)
{
}

bool RoundTripCheck::assembles_back(const uint8_t* bytes, uint8_t length, DecodeMode mode,
                                    bool named_registers)
{
    const Instruction instruction = decode(bytes, mode);
    LineLayout layout;
    layout.source = true;
    layout.tabs = false;
    layout.named_registers = named_registers;
    text_.clear();
    LineBuffer out(text_);
    format_instruction(instruction, names_, layout, out);
    out.flush();
    while (!text_.empty() && (text_.back() == '\n' || text_.back() == '\r')) {
        text_.pop_back();
    }
    // The mnemonic column holds the mnemonic padded to eight places; the
    // operands follow it.
    const std::string mnemonic = mnemonic_text(instruction);
    const size_t column = mnemonic.size() > 8 ? mnemonic.size() : 8;
    const size_t operands = text_.size() > column ? column : text_.size();
    fields_.clear();
    items_.clear();
    if (!split_items(text_.substr(operands), fields_)) {
        return false;
    }
    for (const std::string& field : fields_) {
        items_.push_back(read_item(field, no_labels_));
    }
    // Named or not, the source is read without the named notation: that
    // reading takes the most encodings into account.
    const Encoding encoding = encoder_.encode(mnemonic, items_,
                                              Placement{mode.address, mode.word_area, false});
    if (!encoding.found || encoding.length != instruction.length) {
        return false;
    }
    for (unsigned i = 0; i < length && i < 4; ++i) {
        if (encoding.bytes[i] != bytes[i]) {
            return false;
        }
    }
    return true;
}
