#pragma once
// "--export-symbols FILE": the run's labels and data areas written as a
// symbol file, whole or absent together with the run's other outputs.
#include <string>
#include <vector>

#include "app/output_file.h"
#include "app/run_context.h"
#include "formats/path_style.h"

// The file's text for the run as it stands after the final pass; warns
// about every label or area that has to be left out. Empty without the
// option.
std::string exported_symbol_text(RunContext& ctx);

// Writes text to the file's temporary file ahead of the commit. False,
// after saying why, when the file cannot be written. Nothing is held
// without the option.
bool hold_symbol_export(RunContext& ctx, const std::string& text, PendingOutput& file);

// Puts the held file in place, after the listing or source file. False,
// after saying why, when that fails.
bool publish_symbol_export(RunContext& ctx, PendingOutput& file);

// A file beside the run's main output, such as the exported symbols or the
// call graph, claimed with the run's outputs before: text is written to
// its temporary file ahead of the commit. False, after saying why, when it
// cannot be written.
bool hold_side_output(RunContext& ctx, const std::string& path, const std::string& text,
                      PendingOutput& file);
// Puts a held side file in place. False, after saying why, when that fails.
bool publish_side_output(RunContext& ctx, PendingOutput& file);

// The command line as the system's shell would take it back: words that
// hold anything but plain characters in single quotes for a POSIX shell,
// in double quotes as cmd.exe passes them on Windows.
std::string command_line_text(const std::vector<std::string>& words,
                              PathStyle style = PathStyle::Posix);
