#pragma once
// Telling code from data by following the code: a work list of addresses,
// seeded with the entry points, each decoded at most once. Jumps, calls and
// conditional branches add their targets; what no path reaches is data.
// The trace takes the image, the decoder's step settings and the labels and
// data areas known before it, and returns what it found; it prints nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "disasm/decode_step.h"
#include "formats/work_image.h"
#include "symbols/labels.h"
#include "trace/address_layout.h"

// The bytes first..last hold 16-bit words, low byte first: each word
// inside the image is an entry point.
struct JumpTable {
    uint16_t first = 0;
    uint16_t last = 0;
};

struct TraceRequest {
    std::vector<uint16_t> entries;  // the execute address and every "--entry", in order
    std::vector<JumpTable> jump_tables;
    StepOptions options;  // the word-wide area; nothing else is taken from it
};

// What each byte of the image turned out to be.
enum class ByteRole : uint8_t {
    Data,              // no path reached it
    InstructionStart,  // the first byte of a traced instruction
    Instruction,       // a later byte of one
    JumpTable,
};

// A traced instruction that refers to an address or ends its path: where
// it stands and where control goes from it. Every other traced instruction
// goes on to the next and is known by its bytes' roles alone.
struct TracedInstruction {
    uint16_t address = 0;
    uint16_t offset = 0;
    uint8_t span = 0;            // bytes of the image it takes
    bool falls_through = false;  // control goes on to the next instruction
    uint8_t reference_count = 0;
    Reference references[2];     // as decoded: calls, jumps and data references
};

struct TraceWarning {
    uint16_t address = 0;  // where the path stood
    std::string text;
};

struct TraceResult {
    AddressLayout layout;                        // where the listing's addresses stand
    std::vector<ByteRole> roles;                 // one per byte of the image
    std::vector<TracedInstruction> instructions; // those that refer or end a path, ascending
    std::vector<uint16_t> entry_points;          // distinct, inside the image, ascending
    std::vector<JumpTable> jump_tables;          // those taken as data, as requested
    std::vector<TraceWarning> warnings;          // in the order they arose
};

// Follows the code of image from the request's entry points. labels: the
// symbol file's labels and data areas; a path that reaches a data area
// stops there.
TraceResult trace_code(const WorkImage& image, LabelStore& labels, const TraceRequest& request);

// Where the instruction that holds the byte at offset starts, for a byte
// of a traced instruction.
uint32_t instruction_start_of(const TraceResult& result, uint32_t offset);
