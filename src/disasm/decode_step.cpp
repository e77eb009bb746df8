#include "disasm/decode_step.h"

#include <algorithm>
#include <cstring>

#include "disasm/family_decoders.h"
#include "disasm/opcode_map.h"

namespace {

bool in_word_area(const StepOptions& options, uint16_t address)
{
    return options.word_area_end != 0 && address <= options.word_area_end;
}

// Bytes of the step's fetch: 4 while the read limit is at least four bytes
// away, then what is left before the limit, and nothing once the offset has
// passed it. All in 16-bit arithmetic, so a limit of 0 stands for 65536 and
// a limit below 4 asks for 4 bytes.
size_t fetch_count(uint16_t length, uint16_t offset)
{
    if (static_cast<uint16_t>(length - 4) > offset) {
        return 4;
    }
    const uint16_t left = static_cast<uint16_t>(length - offset);
    return left <= 4 ? left : 0;
}

// Reads the bytes at the cursor into step.bytes and gives the working bytes
// in b: those read, and 0xFF where the read limit cut the fetch (a read
// that delivers fewer leaves the shown bytes, and so the working bytes, 0).
// Returns how many bytes of the image were read.
uint16_t fetch(const WorkImage& image, Step& step, uint8_t* b)
{
    const size_t wanted = fetch_count(image.read_limit, step.at.offset);
    if (wanted == 4 && size_t{step.at.offset} + 4 <= image.size()) {
        // The common case: four bytes well inside the image.
        std::memcpy(step.bytes, image.bytes.data() + step.at.offset, 4);
        std::memcpy(b, step.bytes, 4);
        return 4;
    }
    const size_t present = read_image_bytes(image, step.at.offset, step.bytes, wanted);
    for (size_t i = 0; i < 4; ++i) {
        b[i] = i < wanted ? step.bytes[i] : 0xFF;
    }
    return static_cast<uint16_t>(present);
}

// Moves past the piece and tells whether the pass is over: in the word-wide
// area one word for a piece of up to two bytes and two words for a longer
// one; elsewhere the pass ends at 0xFFFF, past it, or past the image.
void advance(Step& step, const WorkImage& image, const StepOptions& options, uint32_t length)
{
    if (step.word_area) {
        const uint16_t taken = length <= 2 ? 2 : 4;
        step.length = taken;
        step.shown = taken;
        step.next.offset = static_cast<uint16_t>(step.at.offset + taken);
        step.next.address = static_cast<uint16_t>(step.at.address + taken / 2);
        step.ends_pass = step.next.address > options.word_area_last;
        return;
    }
    step.length = length;
    step.shown = static_cast<uint16_t>(length);
    const uint32_t next = static_cast<uint32_t>(step.at.address) + length;
    step.next.offset = static_cast<uint16_t>(step.at.offset + length);
    step.next.address = static_cast<uint16_t>(next);
    step.ends_pass = next >= 0xFFFF || step.next.address > image.end_address;
}

// The rest of the data area from the address, cut at the end of the image.
uint32_t data_piece_length(const WorkImage& image, const DataArea& area, uint16_t address)
{
    uint32_t length = static_cast<uint32_t>(area.start) + area.length - address;
    if (address <= image.end_address &&
        static_cast<uint32_t>(address) + length - 1 > image.end_address) {
        length = static_cast<uint32_t>(image.end_address) - address + 1;
    }
    return length;
}

void stop(Step& step, StopReason reason)
{
    step.kind = StepKind::Stop;
    step.stop = reason;
    step.ends_pass = true;
    step.next = step.at;
}

// Bytes of the image that the instruction takes: inside the word-wide area
// one word for a short instruction and two for a longer one.
uint16_t piece_span(bool word_area, uint16_t length)
{
    if (!word_area) {
        return length;
    }
    return length <= 2 ? 2 : 4;
}

// An instruction whose bytes run past the image leans on bytes that are
// not there: only its present bytes are shown. Inside the word-wide area
// they stay on one line at the word's address, which takes its whole word.
void cut_short(Step& step, const WorkImage& image, const StepOptions& options, uint16_t present)
{
    step.kind = StepKind::CutPiece;
    advance(step, image, options, present);
    step.shown = present;
}

// "/m": a call target inside the instruction cuts it before the target's
// label, so that the label begins a line of its own.
void split_at_inner_call(Step& step, LabelStore& labels, uint16_t& length)
{
    const uint16_t inner =
        inner_call_label_offset(labels, static_cast<uint8_t>(length), step.at.address);
    if (inner != 0 && inner < length) {
        step.kept = static_cast<uint8_t>(inner);
        length = inner;
    }
}

}  // namespace

// Every pass takes a step per piece, so the decoder is built into the step
// (flatten): called on its own it makes a listing take about 6% more
// instructions.
[[gnu::flatten]]
Step next_step(const WorkImage& image, LabelStore& labels, Cursor cursor,
               const StepOptions& options)
{
    Step step;
    step.at = cursor;
    step.word_area = in_word_area(options, cursor.address);

    if (!labels.areas.empty()) {
        if (const DataArea* area = data_area_at(labels, cursor.address)) {
            step.kind = StepKind::DataPiece;
            advance(step, image, options, data_piece_length(image, *area, cursor.address));
            return step;
        }
    }

    uint8_t b[4];
    const uint16_t present = fetch(image, step, b);
    if (present == 0) {
        stop(step, StopReason::ImageEnd);
        return step;
    }
    // A last zero byte is no pair: it opens an instruction cut short.
    if (options.data_tail != 0 && present >= 2 && b[0] == 0 && b[1] == 0) {
        stop(step, StopReason::ZeroPair);
        return step;
    }

    // "/d1" stops at an undefined mnemonic, so it needs the mnemonic.
    const DecodeMode mode{cursor.address, step.word_area};
    if (options.operands || options.data_tail == 2) {
        decode_into(b, mode, step.instruction);
    } else {
        decode_flow_into(b, mode, step.instruction);
    }
    uint16_t length = step.instruction.length;
    if (piece_span(step.word_area, length) > present) {
        step.instruction = Instruction{};
        cut_short(step, image, options, present);
        return step;
    }
    if (options.data_tail == 2 && has_question_mark(step.instruction.mnemonic)) {
        stop(step, StopReason::UndefinedInstruction);
        return step;
    }
    step.kind = StepKind::Instruction;
    if (options.split_at_call_labels) {
        split_at_inner_call(step, labels, length);
    }
    advance(step, image, options, length);
    return step;
}

Cursor skip_plain_instructions(const WorkImage& image, const LabelStore& labels, Cursor cursor,
                               const StepOptions& options)
{
    if (options.word_area_end != 0 || options.data_tail != 0 || options.split_at_call_labels) {
        return cursor;
    }
    const bool areas = !labels.areas.empty();
    const uint8_t* const bytes = image.bytes.data();
    // Four bytes are fetched while offset + 4 stays within the read limit,
    // and for a limit of 0 (65536) or one below 4 within the image (see
    // fetch_count).
    const uint32_t limit = image.read_limit >= 4 ? image.read_limit : 65536;
    const uint32_t fetch_end = std::min<uint32_t>(limit, image.size());
    for (;;) {
        if (uint32_t{cursor.offset} + 4 > fetch_end ||
            (areas && data_area_at(labels, cursor.address) != nullptr)) {
            return cursor;
        }
        const uint8_t* const b = bytes + cursor.offset;
        const FlowInfo& info = flow_info(b[0]);
        if (info.refers || ((b[1] & 0x80) != 0 && info.suffix)) {
            return cursor;
        }
        const uint16_t length = info.length[(b[1] & 0x60) == 0x60 ? 1 : 0];
        const uint32_t next = uint32_t{cursor.address} + length;
        if (next >= 0xFFFF || static_cast<uint16_t>(next) > image.end_address) {
            return cursor;
        }
        cursor.address = static_cast<uint16_t>(next);
        cursor.offset = static_cast<uint16_t>(cursor.offset + length);
    }
}

int32_t first_inner_label(const LabelStore& labels, uint16_t address, uint16_t length)
{
    const uint32_t end = std::min<uint32_t>(uint32_t{address} + length, 65536);
    for (uint32_t inner = uint32_t{address} + 1; inner < end; ++inner) {
        if (label_at(labels, static_cast<uint16_t>(inner)) != nullptr) {
            return static_cast<int32_t>(inner);
        }
    }
    return -1;
}
