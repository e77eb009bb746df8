/*
 * Turns the operands of one source instruction into the lowest bytes of a shape that decode to
 * them. Fits compares the items with the shape's sample and records in Wanted the value each slot
 * must show. Solver then cuts each byte's candidates down by the slots that depend on that byte
 * alone, and searches combinations only for slots that need several bytes. Every candidate is
 * decoded again by verify before it counts as found, so the searches may guess but the answer may
 * not.
 */
#include "asm/shape_solver.h"

#include <algorithm>
#include <bit>
#include <string_view>
#include <utility>

namespace {

// Candidates checked one after the other before a shape is given up.
constexpr int kMaxVerifications = 64;
// The largest product of byte choices searched one by one.
constexpr size_t kMaxBruteForce = size_t{1} << 18;

// The register numbers the specific registers stand for: $31, $30, $0.
constexpr int kSpecificNumbers[3] = {31, 30, 0};

// Indexed by slot: the operands first, then the references. An unconstrained slot accepts whatever
// value the bytes decode to.
struct Wanted {
    bool constrained[kMaxSlots] = {};
    uint16_t value[kMaxSlots] = {};
};

void want(Wanted& wanted, unsigned slot, bool known, uint16_t value)
{
    wanted.constrained[slot] = known;
    wanted.value[slot] = value;
}

std::string_view name_text(uint16_t row)
{
    const ShortName& name = stem_name(static_cast<uint8_t>(row));
    return std::string_view(name.text, name.size);
}

// Whether the item has the operand's brackets and, for an index, its
// register and sign.
bool fits_dress(const Operand& operand, const OperandItem& item)
{
    // The index test comes first, so an operand that carries both flags is judged as an index.
    if (operand.shape & shape::kIndexed) {
        return item.form == ItemForm::Indexed &&
               item.index_z == ((operand.shape & shape::kIndexZ) != 0) &&
               item.index_minus == ((operand.shape & shape::kIndexMinus) != 0);
    }
    if (operand.shape & shape::kParentheses) {
        return item.form == ItemForm::Parenthesised;
    }
    if (operand.kind == OperandKind::DataByte) {
        return item.form == ItemForm::DataByte;
    }
    // A bare operand also takes a bracketed item, because the brackets may belong to the
    // expression; fits_operand then reads the value of the whole item.
    return item.form == ItemForm::Plain || item.form == ItemForm::Parenthesised;
}

bool fits_operand(const Operand& operand, const OperandItem& item, unsigned slot, bool named,
                  Wanted& wanted)
{
    if (!fits_dress(operand, item)) {
        return false;
    }
    // True when the brackets are arithmetic and not the operand's own dress. Registers refuse such
    // an item; values use its whole_ fields.
    const bool bracketed_value = item.form == ItemForm::Parenthesised &&
                                 (operand.shape & shape::kParentheses) == 0;
    switch (operand.kind) {
    case OperandKind::Register:
        // The range is tested before the cast to 16 bits, which would turn register 65536 into 0.
        if (bracketed_value || item.register_number < 0 || item.register_number > 0xFFFF) {
            return false;
        }
        want(wanted, slot, true, static_cast<uint16_t>(item.register_number));
        return true;
    // No value is wanted for this slot: the item is compared with the sample's register here.
    // Without the named notation, operand value 1 accepts $30 as well as its name.
    case OperandKind::SpecificRegister:
        // In the named notation $31, $30 and $0 are general registers only.
        return !bracketed_value &&
               ((!named && item.register_number == kSpecificNumbers[operand.value % 3]) ||
                item.named_register == operand.value);
    case OperandKind::Name:
        return item.form == ItemForm::Plain && item.core == name_text(operand.value);
    default:
        if (bracketed_value) {
            want(wanted, slot, item.whole_known, item.whole_value);
            return item.whole_has_value;
        }
        // An item that has a value not yet known still fits, but leaves its slot unconstrained.
        want(wanted, slot, item.known, item.value);
        return item.has_value;
    }
}

bool fits_reference(const Reference& reference, const OperandItem& item, unsigned slot,
                    Wanted& wanted)
{
    const ItemForm form =
        reference.form == ReferenceForm::RelativeSuffix ? ItemForm::JrSuffix : ItemForm::Plain;
    want(wanted, slot, item.known, item.value);
    return item.form == form && item.has_value;
}

bool fits(const Instruction& sample, const std::vector<OperandItem>& items, bool named,
          Wanted& wanted)
{
    // Slots count operands and references together: with two operands, slot 2 is references[0].
    if (items.size() != slot_count(sample)) {
        return false;
    }
    for (unsigned s = 0; s < items.size(); ++s) {
        const bool ok = s < sample.operand_count
                            ? fits_operand(sample.operands[s], items[s], s, named, wanted)
                            : fits_reference(sample.references[s - sample.operand_count], items[s],
                                             s, wanted);
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Searches one shape for one set of wanted values. It keeps references to both, so they must
// outlive it. domain_[p] holds the candidates for byte p in ascending order; byte 0 is fixed by
// the shape.
class Solver {
public:
    Solver(const InstructionShape& shape, const Wanted& wanted, uint16_t address, bool word_area)
        : shape_(shape), wanted_(wanted), address_(address), word_area_(word_area)
    {
    }

    Encoding solve();

private:
    // The constrained slots whose value comes from exactly the bytes in mask.
    uint8_t slots_on(uint8_t mask) const;
    Instruction at(const InstructionBytes& bytes) const
    {
        return decode_bytes(bytes, address_, word_area_);
    }
    bool values_match(const Instruction& d, uint8_t slots) const;
    InstructionBytes base() const;
    void narrow(unsigned byte, bool all);
    bool verify(const InstructionBytes& bytes, Encoding& out, int& tries) const;
    Encoding pair_search(unsigned p, unsigned q, uint8_t slots) const;
    Encoding brute_force() const;

    const InstructionShape& shape_;
    const Wanted& wanted_;
    uint16_t address_;
    bool word_area_;
    std::vector<uint8_t> domain_[4];
};

uint8_t Solver::slots_on(uint8_t mask) const
{
    uint8_t slots = 0;
    for (unsigned s = 0; s < slot_count(shape_.sample); ++s) {
        if (wanted_.constrained[s] && shape_.depends[s] == mask) {
            slots = static_cast<uint8_t>(slots | (1u << s));
        }
    }
    return slots;
}

bool Solver::values_match(const Instruction& d, uint8_t slots) const
{
    for (unsigned s = 0; s < kMaxSlots; ++s) {
        if ((slots >> s) & 1) {
            if (slot_value(d, s) != wanted_.value[s]) {
                return false;
            }
        }
    }
    return true;
}

// The lowest candidate of each byte. Domains 1 to 3 must not be empty, since front() has no
// meaning then.
InstructionBytes Solver::base() const
{
    return {shape_.b0, domain_[1].front(), domain_[2].front(), domain_[3].front()};
}

// Keeps the values of byte p that give every slot that depends on it alone
// its wanted value: all of them, or only the lowest when no slot depends on
// p together with another byte.
void Solver::narrow(unsigned p, bool all)
{
    const uint8_t slots = slots_on(static_cast<uint8_t>(1u << p));
    if (slots == 0) {
        return;
    }
    std::vector<uint8_t> kept;
    // The other bytes can stay at their lowest candidates, because the slots tested here do not
    // depend on them.
    InstructionBytes bytes = base();
    for (uint8_t x : domain_[p]) {
        bytes[p] = x;
        if (values_match(at(bytes), slots)) {
            kept.push_back(x);
            if (!all) {
                break;
            }
        }
    }
    // This may leave the domain empty, which solve takes as "not found" before base is called
    // again.
    domain_[p] = std::move(kept);
}

// Counts the attempt whether or not it succeeds, and writes out only on success.
bool Solver::verify(const InstructionBytes& bytes, Encoding& out, int& tries) const
{
    ++tries;
    const Instruction d = at(bytes);
    uint8_t all = 0;
    for (unsigned s = 0; s < kMaxSlots; ++s) {
        all = static_cast<uint8_t>(all | (wanted_.constrained[s] ? 1u << s : 0u));
    }
    // Matching values are not enough: other bytes may decode to a different mnemonic or dress, so
    // the shape is compared too.
    if (!same_shape(d, shape_.sample) || !values_match(d, all)) {
        return false;
    }
    out.found = true;
    out.bytes = bytes;
    out.length = d.length;
    out.size = taken_size(d.length, word_area_);
    // Bytes past the taken size are cleared: a size of 2 zeroes bytes 2 and 3.
    for (unsigned i = out.size; i < 4; ++i) {
        out.bytes[i] = 0;
    }
    return true;
}

// The slots that depend on bytes p and q together are taken to add a part
// from each byte (a target's low and high byte, for instance): every value
// of q is tabled by the part of p it needs, then p is tried in ascending
// order. The result is checked by decoding, so a slot that does not add up
// only costs the search.
Encoding Solver::pair_search(unsigned p, unsigned q, uint8_t slots) const
{
    const InstructionBytes origin = base();
    const Instruction at_origin = at(origin);
    auto key_of = [&](const Instruction& d, bool needed_part) {
        uint64_t key = 0;
        for (unsigned s = 0; s < kMaxSlots; ++s) {
            if ((slots >> s) & 1) {
                // For a wanted 0x1234 with p the low byte, q the high byte and an origin value of
                // 0, y = 0x12 shows 0x1200 and needs 0x34, which x = 0x34 supplies. Differences
                // wrap in 16 bits, as the cast keeps both sides alike.
                const auto part = static_cast<uint16_t>(
                    needed_part ? wanted_.value[s] - slot_value(d, s) + slot_value(at_origin, s)
                                : slot_value(d, s));
                // Each slot takes 16 bits of the key, so four fit; solve sends no more than that
                // here.
                key = (key << 16) | part;
            }
        }
        return key;
    };
    // (need, y) sorted by need, the lowest y first among equal needs.
    std::vector<std::pair<uint64_t, uint8_t>> q_by_need;
    q_by_need.reserve(domain_[q].size());
    InstructionBytes bytes = origin;
    for (uint8_t y : domain_[q]) {
        bytes[q] = y;
        q_by_need.emplace_back(key_of(at(bytes), true), y);
    }
    std::sort(q_by_need.begin(), q_by_need.end());
    Encoding out;
    int tries = 0;
    bytes = origin;
    for (uint8_t x : domain_[p]) {
        bytes[p] = x;
        // The previous round may have left another y here, and the key of x is only comparable
        // when q is at its origin.
        bytes[q] = origin[q];
        const uint64_t key = key_of(at(bytes), false);
        const auto found = std::lower_bound(q_by_need.begin(), q_by_need.end(),
                                            std::pair<uint64_t, uint8_t>{key, 0});
        // lower_bound may stop at a larger need, so equality is tested separately.
        if (found == q_by_need.end() || found->first != key) {
            continue;
        }
        bytes[q] = found->second;
        if (verify(bytes, out, tries) || tries >= kMaxVerifications) {
            break;
        }
    }
    return out;
}

Encoding Solver::brute_force() const
{
    Encoding out;
    // Two full bytes and 4 second bytes make exactly 262144 combinations and are searched; 5
    // second bytes make 327680 and are given up.
    if (domain_[1].size() * domain_[2].size() * domain_[3].size() > kMaxBruteForce) {
        return out;
    }
    int tries = 0;
    // Ascending loops with the earliest byte outermost make the first match the lowest encoding.
    for (uint8_t b1 : domain_[1]) {
        for (uint8_t b2 : domain_[2]) {
            for (uint8_t b3 : domain_[3]) {
                if (verify({shape_.b0, b1, b2, b3}, out, tries)) {
                    return out;
                }
            }
        }
    }
    return out;
}

Encoding Solver::solve()
{
    uint8_t used = 0;  // the bytes some wanted value depends on
    uint8_t multi_mask = 0;
    uint8_t multi_slots = 0;
    bool one_pair = true;
    for (unsigned s = 0; s < slot_count(shape_.sample); ++s) {
        if (!wanted_.constrained[s]) {
            continue;
        }
        const uint8_t mask = shape_.depends[s];
        used = static_cast<uint8_t>(used | mask);
        if (std::popcount(static_cast<unsigned>(mask)) >= 2) {
            // Stays true only while all slots that need several bytes share the same two.
            one_pair = one_pair && (multi_mask == 0 || multi_mask == mask) &&
                       std::popcount(static_cast<unsigned>(mask)) == 2;
            multi_mask = mask;
            multi_slots = static_cast<uint8_t>(multi_slots | (1u << s));
        }
    }
    domain_[1] = shape_.second_bytes;
    for (unsigned p = 2; p < 4; ++p) {
        // A byte that no wanted value depends on has 0 as its only candidate.
        domain_[p].assign(1, 0);
        if ((used >> p) & 1) {
            domain_[p].resize(256);
            for (unsigned x = 0; x < 256; ++x) {
                domain_[p][x] = static_cast<uint8_t>(x);
            }
        }
    }
    // All three domains must be filled before this loop, because narrow reads the others through
    // base.
    for (unsigned p = 1; p < 4; ++p) {
        // A byte shared with a several-byte slot keeps all its matches, as the lowest may not suit
        // the other byte.
        narrow(p, ((multi_mask >> p) & 1) != 0);
        if (domain_[p].empty()) {
            return Encoding{};
        }
    }
    if (multi_slots == 0) {
        Encoding out;
        int tries = 0;
        verify(base(), out, tries);
        return out;
    }
    if (one_pair && std::popcount(multi_slots) <= 4) {
        // The lower and higher set bits of the mask: 0b1100 gives p = 2 and q = 3.
        const unsigned p = static_cast<unsigned>(std::countr_zero(multi_mask));
        const unsigned q = static_cast<unsigned>(31 - std::countl_zero(static_cast<unsigned>(multi_mask)));
        return pair_search(p, q, multi_slots);
    }
    // Reached when a slot needs three or more bytes, when slots need different pairs, or when more
    // than four slots share one.
    return brute_force();
}

}  // namespace

Encoding solve_shape(const InstructionShape& shape, const std::vector<OperandItem>& items,
                     const Placement& placement)
{
    Wanted wanted;
    if (!fits(shape.sample, items, placement.named_registers, wanted)) {
        return Encoding{};
    }
    return Solver(shape, wanted, placement.address, placement.word_area).solve();
}
