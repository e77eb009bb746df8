#pragma once
// The lines of a final-pass step that the data renderers do not write: an
// instruction under its label line, the DB line of an instruction that
// "/m" cuts or of a word cut short by the end of the image, and the bare
// address line where the pass stops before two zero bytes or an undefined
// instruction.
#include "disasm/decode_step.h"
#include "disasm/instruction_text.h"
#include "disasm/line_layout.h"

// Writes the step's lines into out (the caller flushes it); a data piece, a cut piece outside the
// word-wide area and a stop at the end of the image write nothing here.
// Every label the lines name is marked used, and so are those that a stop
// before an undefined instruction would have named. True when a label line
// was written.
bool write_step_lines(const Step& step, LabelNames& names, const LineLayout& layout,
                      LineBuffer& out);

// An instruction step as the DB line of its bytes, under its label line,
// with the instruction's text (mnemonic, a blank, operands) as comment:
// "--exact" writes an instruction so when its text would assemble to other
// bytes. True when a label line was written.
bool write_step_as_bytes(const Step& step, LabelNames& names, const LineLayout& layout,
                         LineBuffer& out);
