#pragma once
// The HD61700 instruction set: a pure function from up to four bytes to the
// instruction they hold. It reads nothing else and makes no text.
#include <cstdint>

#include "disasm/instruction.h"

// bytes: the four bytes at mode.address (past the image the decode step
// supplies fill values). A family that takes the ",JR" suffix takes it when
// bit 7 of the second byte is set: one more byte, and a RelativeSuffix
// reference after every other.
Instruction decode(const uint8_t* bytes, DecodeMode mode);
// The same into out, which holds a default Instruction (the decode step
// fills its own record this way).
void decode_into(const uint8_t* bytes, DecodeMode mode, Instruction& out);

// The family, length and references alone, as the analysis passes need
// them: the same as decode_into for those fields, while the mnemonic and
// the operands are left out wherever leaving them out saves work.
void decode_flow_into(const uint8_t* bytes, DecodeMode mode, Instruction& out);

// True when the mnemonic's text holds "?" (the undefined instructions
// that "/d1" stops at).
bool has_question_mark(Mnemonic mnemonic);
