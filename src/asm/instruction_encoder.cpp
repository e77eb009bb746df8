/*
 * Builds an index from mnemonics to instruction shapes by running the decoder over all pairs of
 * first and second bytes, once for each kind of memory area. Each shape also records which bytes
 * its slot values depend on, found by decoding probes with single bits changed. Encoding then
 * looks up the mnemonic, lets the solver try each shape that could fit, and keeps the best
 * candidate. All the decoding of pairs happens in the constructor; afterwards the tables are only
 * read.
 */
#include "asm/instruction_encoder.h"

#include "asm/instruction_slots.h"
#include "asm/shape_solver.h"

namespace {

// Probes decode here, far from both ends, so that no relative target wraps.
constexpr uint16_t kProbeAddress = 0x8000;
// One bit for each second byte, in words of 64: 0x45 is 69, so bit 5 of word 1.
bool is_member(const InstructionShape& shape, uint8_t b1)
{
    return ((shape.member_bits[b1 / 64] >> (b1 % 64)) & 1) != 0;
}

// Marks in shape.depends the slots that the probe shows to change.
void mark_changes(InstructionShape& shape, const Instruction& probe, uint8_t bit)
{
    const Instruction& sample = shape.sample;
    const bool reshaped = !same_shape(probe, sample);
    for (unsigned s = 0; s < slot_count(sample); ++s) {
        // When the shape itself changed, slots can't be matched one to one, so all are marked. The
        // test also comes first because slot_value may read the probe only if it has the same
        // slots as the sample.
        if (reshaped || (slot_is_value(sample, s) && slot_value(probe, s) != slot_value(sample, s))) {
            shape.depends[s] |= bit;
        }
    }
}

// Which of the bytes 1 to 3 each slot's value comes from, by flipping
// one bit at a time.
void find_dependencies(InstructionShape& shape, bool word_area)
{
    // Second bytes are added in rising order, so this is the lowest one, the same that gave the
    // sample.
    const uint8_t base = shape.second_bytes.front();
    for (unsigned bit = 0; bit < 8; ++bit) {
        const auto mask = static_cast<uint8_t>(1u << bit);
        const auto flipped = static_cast<uint8_t>(base ^ mask);
        // A flipped second byte outside the shape belongs to another shape and says nothing about
        // this one. The marks 2, 4 and 8 are the bits for bytes 1, 2 and 3.
        if (is_member(shape, flipped)) {
            mark_changes(shape, decode_bytes(InstructionBytes{shape.b0, flipped, 0, 0}, kProbeAddress, word_area), 2);
        }
        mark_changes(shape, decode_bytes(InstructionBytes{shape.b0, base, mask, 0}, kProbeAddress, word_area), 4);
        mark_changes(shape, decode_bytes(InstructionBytes{shape.b0, base, 0, mask}, kProbeAddress, word_area), 8);
    }
}

}  // namespace

std::string mnemonic_text(const Instruction& instruction)
{
    const ShortName& stem = stem_name(instruction.mnemonic.stem);
    std::string text(stem.text, stem.size);
    if (instruction.mnemonic.width != 0) {
        text += instruction.mnemonic.width;
    }
    // Blanks that pad the stem or stand for the width are dropped. The index keys are made here
    // too, so a change alters what encode and knows_mnemonic find.
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

InstructionEncoder::InstructionEncoder()
{
    for (int area = 0; area < 2; ++area) {
        const bool word_area = area == 1;
        std::vector<InstructionShape>& shapes = shapes_[area];
        for (unsigned b0 = 0; b0 < 256; ++b0) {
            // The search starts at the shapes of the current first byte, so a shape never spans
            // two first bytes.
            const size_t first = shapes.size();
            for (unsigned b1 = 0; b1 < 256; ++b1) {
                const InstructionBytes bytes{static_cast<uint8_t>(b0), static_cast<uint8_t>(b1), 0, 0};
                const Instruction d = decode_bytes(bytes, kProbeAddress, word_area);
                size_t at = first;
                while (at < shapes.size() && !same_shape(shapes[at].sample, d)) {
                    ++at;
                }
                if (at == shapes.size()) {
                    shapes.push_back(InstructionShape{});
                    shapes.back().b0 = static_cast<uint8_t>(b0);
                    shapes.back().sample = d;
                }
                shapes[at].second_bytes.push_back(static_cast<uint8_t>(b1));
                shapes[at].member_bits[b1 / 64] |= uint64_t{1} << (b1 % 64);
            }
        }
        // Has to wait until all second bytes are sorted in, since the probes ask which of them
        // belong to the shape.
        for (uint32_t i = 0; i < shapes.size(); ++i) {
            find_dependencies(shapes[i], word_area);
            by_mnemonic_[area][mnemonic_text(shapes[i].sample)].push_back(i);
        }
    }
}

bool InstructionEncoder::knows_mnemonic(std::string_view mnemonic) const
{
    // Asks the index of the byte-wide area only. A known mnemonic may still have no encoding for
    // the operands given.
    return by_mnemonic_[0].count(std::string(mnemonic)) != 0;
}

Encoding InstructionEncoder::encode(std::string_view mnemonic,
                                    const std::vector<OperandItem>& items,
                                    const Placement& placement) const
{
    const bool word_area = placement.word_area;
    Encoding best;
    const auto& index = by_mnemonic_[word_area ? 1 : 0];
    const auto found = index.find(std::string(mnemonic));
    if (found == index.end()) {
        return best;
    }
    for (uint32_t i : found->second) {
        const InstructionShape& shape = shapes_[word_area ? 1 : 0][i];
        // A shape that takes more bytes than the best so far cannot win; one of equal size still
        // can, by its length or its bytes.
        if (slot_count(shape.sample) != items.size() ||
            (best.found && taken_size(shape.sample.length, word_area) > best.size)) {
            continue;
        }
        const Encoding candidate = solve_shape(shape, items, placement);
        // Compares the bytes taken, then the instruction length, then the byte values in order.
        // The length matters in the word-wide area, where lengths 3 and 4 both take 4 bytes and
        // the shorter one wins.
        if (candidate.found &&
            (!best.found || candidate.size < best.size ||
             (candidate.size == best.size &&
              (candidate.length < best.length ||
               (candidate.length == best.length && candidate.bytes < best.bytes))))) {
            best = candidate;
        }
    }
    return best;
}
