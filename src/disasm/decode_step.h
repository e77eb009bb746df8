#pragma once
// One step of a pass over the image, shared by the analysis passes and the
// final pass: the piece at the cursor (a data-area piece, one instruction,
// the bytes of an instruction cut short by the end of the image, or a
// stop), how far it reaches and what it refers to. The step makes no text
// and changes nothing; the pass that takes it applies its references.
#include <cstdint>

#include "disasm/instruction.h"
#include "formats/work_image.h"
#include "symbols/labels.h"

// Where decoding stands: an address and its offset in the image. Inside
// the word-wide area the offset grows by two bytes per address.
struct Cursor {
    uint16_t address = 0;
    uint16_t offset = 0;
};

struct StepOptions {
    uint16_t word_area_end = 0;   // 0 none, else the last word-wide address ("/w")
    uint16_t word_area_last = 0;  // a pass in the word-wide area ends past this address
    uint16_t data_tail = 0;       // 1 "/d": stop at two zero bytes; 2 "/d1": also at "?"
    bool split_at_call_labels = false;  // "/m", final pass only
    // False where only the pieces and their references matter (the analysis
    // passes): an instruction step then leaves out the mnemonic and operands.
    bool operands = true;
};

enum class StepKind : uint8_t {
    Instruction,
    DataPiece,  // the rest of a data area from the cursor
    CutPiece,   // an instruction whose bytes run past the image: its present bytes
    Stop,       // the pass ends before the cursor; nothing is consumed
};

enum class StopReason : uint8_t {
    None,
    ImageEnd,              // nothing of the image is left at the cursor
    ZeroPair,              // two zero bytes, with "/d" or "/d1"
    UndefinedInstruction,  // a mnemonic with "?", with "/d1"
};

struct Step {
    StepKind kind = StepKind::Stop;
    StopReason stop = StopReason::None;
    bool ends_pass = false;  // the pass is over after this step
    bool word_area = false;  // the cursor was in the word-wide area
    Cursor at;               // where the piece starts
    Cursor next;             // where the next piece starts (at, for a stop)
    uint32_t length = 0;     // bytes of the image taken (a data piece may take 65536)
    uint16_t shown = 0;      // bytes the line shows (a cut word shows fewer than it takes)
    uint8_t bytes[4] = {};   // as read at the cursor; 0 where the image ended
    // "/m": the instruction is written as a DB line of its first `kept`
    // bytes, as a call target lies inside it; 0 when it is whole.
    uint8_t kept = 0;
    // Instruction steps and the UndefinedInstruction stop: what was decoded.
    Instruction instruction;
};

// The step at cursor. labels: the data-area list (and, for "/m", the
// labels inside an instruction).
Step next_step(const WorkImage& image, LabelStore& labels, Cursor cursor,
               const StepOptions& options);

// Where the first piece from cursor lies that is not a plain instruction:
// one that refers to no address, lies outside the data areas and the
// word-wide area, has its four bytes in the image and does not end the
// pass. Taking the steps of such instructions would change nothing but the
// cursor in an analysis pass without "/d", "/d1", "/lo" or a record of the
// references, so such a pass skips them. With "/w", "/d" or "/d1" nothing
// is skipped.
Cursor skip_plain_instructions(const WorkImage& image, const LabelStore& labels, Cursor cursor,
                               const StepOptions& options);

// "/lo": the first address strictly inside the instruction at address (not
// past 0xFFFF) that holds a label, or -1. It is reported as a jump target.
int32_t first_inner_label(const LabelStore& labels, uint16_t address, uint16_t length);
