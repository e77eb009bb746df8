#include "app/body_index.h"

namespace {

constexpr uint32_t kAddressCount = 65536;

enum Flag : uint8_t {
    kCovered = 1,
    kData = 2,
    kLabelled = 4,  // instruction: a label line heads it
    kSettled = 8,   // data: the value is no ordinal any more
    kHasBase = 16,  // data: the value is the latest label line start
    kLabelLine = 32,
};

}  // namespace

void BodyIndex::start(const LabelStore& labels)
{
    for (const LabelEntry& entry : labels.entries) {
        labelled_.insert(entry.address);
    }
    labelled_.seal();
    flags_.assign(labelled_.size(), 0);
    values_.assign(labelled_.size(), 0);
}

void BodyIndex::note_labelled_piece(uint16_t address, uint32_t span, bool labelled, bool data)
{
    const uint32_t count = span < kAddressCount ? span : kAddressCount;
    int32_t ordinal = -1;  // a data piece's, once it covers a labelled address first
    for_each_labelled(address, count, [&](uint16_t, size_t slot) {
        if ((flags_[slot] & kCovered) != 0) {
            return;
        }
        if (!data) {
            flags_[slot] |= static_cast<uint8_t>(kCovered | (labelled ? kLabelled : 0));
            values_[slot] = address;
            return;
        }
        // No more data pieces are listed than there are labelled addresses,
        // so the ordinal fits 16 bits.
        if (ordinal < 0) {
            ordinal = static_cast<int32_t>(data_pieces_.size());
            data_pieces_.push_back(DataPiece{address, count});
        }
        flags_[slot] |= kCovered | kData;
        values_[slot] = static_cast<uint16_t>(ordinal);
    });
}

void BodyIndex::note_label_line(uint16_t address)
{
    if (labelled_.contains(address)) {
        flags_[labelled_.rank(address)] |= kLabelLine;
    }
}

bool BodyIndex::label_line_at(uint16_t address) const
{
    return labelled_.contains(address) && (flags_[labelled_.rank(address)] & kLabelLine) != 0;
}

void BodyIndex::finish()
{
    for (size_t p = 0; p < data_pieces_.size(); ++p) {
        settle(data_pieces_[p], static_cast<uint16_t>(p));
    }
    data_pieces_ = std::vector<DataPiece>();
}

// Walks a data piece's labelled addresses that it covered first, in the
// order it covers them: each takes the latest one at which a label line
// was written (by any piece), its own included.
void BodyIndex::settle(const DataPiece& piece, uint16_t ordinal)
{
    bool found = false;
    uint16_t latest = 0;
    for_each_labelled(piece.address, piece.span, [&](uint16_t at, size_t slot) {
        if ((flags_[slot] & (kData | kSettled)) != kData || values_[slot] != ordinal) {
            return;
        }
        if ((flags_[slot] & kLabelLine) != 0) {
            found = true;
            latest = at;
        }
        flags_[slot] = static_cast<uint8_t>(flags_[slot] | kSettled | (found ? kHasBase : 0));
        values_[slot] = latest;
    });
}

LabelPlace BodyIndex::place_of(uint16_t address) const
{
    LabelPlace place;
    if (!labelled_.contains(address)) {
        return place;
    }
    const size_t slot = labelled_.rank(address);
    const uint8_t flags = flags_[slot];
    if ((flags & kCovered) == 0) {
        return place;
    }
    place.piece = (flags & kData) != 0 ? LabelPlace::Piece::Data : LabelPlace::Piece::Instruction;
    place.base = values_[slot];
    place.labelled = (flags & kLabelled) != 0;
    place.has_base = (flags & kHasBase) != 0;
    return place;
}
