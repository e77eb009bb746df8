#pragma once
// The "/img" picture files of a run, held as temporary files beside the
// run's output while the final pass draws them (published after it).
#include "app/run_context.h"
#include "dataareas/data_sink.h"

// Writes the picture (consuming its bytes) to a temporary file beside the
// run's output, kept in ctx.pictures. False when it is refused: another
// picture of this run has its name (compared without regard to case, as
// some file systems do; a warning, counted in ctx.warnings), the name leads
// to a source or another output of the run, or the file cannot be written;
// the message and the reason are printed then.
bool hold_picture(RunContext& ctx, PictureRequest& request);

