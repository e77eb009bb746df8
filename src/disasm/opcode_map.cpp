/*
 * Turns up to four bytes into an Instruction. The bytes are split into one Fields record, the
 * first byte picks the family, and the family decoder fills in the rest. The ",JR" suffix comes
 * last, because its position depends on the length set by then. The flow variant takes the length
 * from a table entry for the first byte, and falls back to the full decode when that entry says
 * the instruction refers somewhere.
 */
#include "disasm/opcode_map.h"

#include <cstring>

#include "disasm/family_decoders.h"
#include "disasm/family_table.h"

namespace {

char width_letter(uint8_t b0)
{
    if (b0 < 0x80) {
        return 0;
    }
    return (b0 < 0xC0 || b0 == 0xD0 || b0 == 0xD1) ? 'W' : 'M';
}

// The ",JR" suffix: one more byte, the displacement, counted from its own
// position; in the word-wide area a three-byte instruction takes it from b3
// and counts one further.
Reference jr_suffix(const Fields& f, unsigned length)
{
    const uint8_t bytes[4] = {f.b0, f.b1, f.b2, f.b3};
    uint16_t target;
    if (f.word_area && length == 3) {
        target = static_cast<uint16_t>(relative_target(f.address, true, f.b3, 3) + 1);
    } else {
        // length already counts the suffix byte, so it is that byte's position from 1: a two-byte
        // instruction arrives here as 3 and reads b2. The cap at 4 keeps the index inside the
        // array.
        const unsigned position = length < 4 ? length : 4;
        target = relative_target(f.address, f.word_area, bytes[position - 1], position);
    }
    return Reference{AutoLabelKind::Jump, ReferenceForm::RelativeSuffix, target};
}

Fields fields_of(const uint8_t* bytes, DecodeMode mode)
{
    Fields f;
    f.b0 = bytes[0];
    f.b1 = bytes[1];
    f.b2 = bytes[2];
    f.b3 = bytes[3];
    f.k = (f.b1 >> 5) & 3;
    f.j = (f.b1 & 0x80) != 0;
    f.m = f.b2 >> 5;
    f.width = width_letter(f.b0);
    f.word_area = mode.word_area;
    f.address = mode.address;
    return f;
}

// A family that takes the ",JR" suffix takes it when bit 7 of b1 is set.
void add_jr_suffix(const Fields& f, Instruction& out)
{
    if (f.j && takes_jr_suffix(out.family)) {
        ++out.length;
        out.references[out.reference_count++] = jr_suffix(f, out.length);
    }
}

}  // namespace

Instruction decode(const uint8_t* bytes, DecodeMode mode)
{
    Instruction out;
    decode_into(bytes, mode, out);
    return out;
}

void decode_into(const uint8_t* bytes, DecodeMode mode, Instruction& out)
{
    const Fields f = fields_of(bytes, mode);
    out.family = kFamilyTable[f.b0];
    decode_family(out.family, f, out);
    add_jr_suffix(f, out);
}

void decode_flow_into(const uint8_t* bytes, DecodeMode mode, Instruction& out)
{
    const FlowInfo& info = flow_info(bytes[0]);
    if (info.refers) {
        decode_into(bytes, mode, out);
        return;
    }
    out.family = kFamilyTable[bytes[0]];
    // The second length applies when bits 5 and 6 of b1 are both set, as in 0x60 or 0xE0.
    out.length = info.length[(bytes[1] & 0x60) == 0x60 ? 1 : 0];
    if ((bytes[1] & 0x80) != 0 && info.suffix) {
        add_jr_suffix(fields_of(bytes, mode), out);
    }
}

bool has_question_mark(Mnemonic mnemonic)
{
    return std::memchr(stem_name(mnemonic.stem).text, '?', sizeof(ShortName::text)) != nullptr;
}
