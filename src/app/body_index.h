#pragma once
// Where the labels stand in a source body, noted while the final pass
// writes it: for every address that holds a label, the first piece that
// covered it (an instruction line, or a stretch handed to the data
// renderers), and whether a label line was written there. The source
// header defines from it the used labels inside the image that begin no
// line. It keeps three bytes per labelled address and a bit set,
// where a table of every piece and address would take a megabyte.
#include <bit>
#include <cstdint>
#include <vector>

#include "symbols/address_set.h"
#include "symbols/labels.h"

// What the source header needs to know of a labelled address.
struct LabelPlace {
    enum class Piece : uint8_t { None, Instruction, Data };
    Piece piece = Piece::None;  // the kind of the first piece that covered it
    // Instruction: the address where its line begins, and whether a label
    // line heads it. Data: when has_base, the latest address at or below
    // this one, in the same piece, at which a label line shows its label.
    uint16_t base = 0;
    bool labelled = false;
    bool has_base = false;
};

class BodyIndex {
public:
    // Takes the labelled addresses as they stand: the final pass adds no
    // label.
    void start(const LabelStore& labels);

    // A piece written, in the order of the body: span addresses from address
    // (wrapping), labelled when a label line heads an instruction line.
    void note_piece(uint16_t address, uint32_t span, bool labelled, bool data)
    {
        // Most pieces cover no labelled address, which one word of the set
        // tells when the piece stays within it.
        if (span <= 64 - (address & 63u) && labelled_.members_from(address, span) == 0) {
            return;
        }
        note_labelled_piece(address, span, labelled, data);
    }
    // A label line written at address; only those at labelled addresses
    // are ever asked for, so only they are kept.
    void note_label_line(uint16_t address);

    // After the last piece: settles the data pieces' latest label lines.
    void finish();

    bool label_line_at(uint16_t address) const;
    // After finish(): the place of an address that held a label at start().
    LabelPlace place_of(uint16_t address) const;

private:
    void note_labelled_piece(uint16_t address, uint32_t span, bool labelled, bool data);

    struct DataPiece {
        uint16_t address;
        uint32_t span;
    };
    void settle(const DataPiece& piece, uint16_t ordinal);

    // Calls visit(address, slot) for each labelled address of the count
    // (at most 65536) from first, wrapping, in that order. The walk goes a
    // word of the set at a time; ranks are taken once and counted on.
    template <typename Visit>
    void for_each_labelled(uint16_t first, uint32_t count, Visit visit) const
    {
        bool ranked = false;
        size_t slot = 0;
        for (uint32_t k = 0; k < count;) {
            const uint16_t at = static_cast<uint16_t>(first + k);
            const uint32_t room = 64 - (at & 63u);
            const uint32_t taken = count - k < room ? count - k : room;
            uint64_t members = labelled_.members_from(at, taken);
            if (at == 0) {
                ranked = false;  // past the wrap the ranks begin again
            }
            for (; members != 0; members &= members - 1) {
                const uint16_t member = static_cast<uint16_t>(at + std::countr_zero(members));
                slot = ranked ? slot + 1 : labelled_.rank(member);
                ranked = true;
                visit(member, slot);
            }
            k += taken;
        }
    }

    AddressSet labelled_;
    // Per labelled address, in address order: the flags below, and the
    // line's address (instruction), the data piece's ordinal (data, until
    // finish()) or the latest label line start (data, after it).
    std::vector<uint8_t> flags_;
    std::vector<uint16_t> values_;
    // The data pieces that were the first to cover a labelled address.
    std::vector<DataPiece> data_pieces_;
};
