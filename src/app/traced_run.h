#pragma once
// "--trace": the code is what the run reaches by following instructions
// from its entry points, and every other byte is data. The trace takes the
// place of the analysis passes' guess at the code: it hands the run its
// findings as data areas (the data and the jump tables) and as a generated
// label at each entry point without a name, so that the passes decode
// exactly the traced instructions.
#include <string>

#include "app/output_file.h"
#include "app/run_context.h"
#include "trace/code_trace.h"

// Follows the code from the execute address, every "--entry" and the words
// of every "--jump-table", prints the trace's warnings and adds its areas
// and labels to ctx. False after a refusal is reported: an "--entry" name
// that no label has, or no entry point at all.
bool prepare_traced_run(RunContext& ctx, TraceResult& result);

// In place of the analysis passes: the references of the traced
// instructions, in address order, go to the label list as a pass over
// them would hand them on. Prints " PASS 1 END \n" and returns 1, the
// number of passes.
int apply_traced_labels(RunContext& ctx, const TraceResult& result);

// With a word-wide area, the step at cursor where no path reached the byte:
// DB bytes at the listing's address. In the word-wide area one word, or
// two where the second is data too and no label stands at it; after it
// every such byte up to the next traced one, which the run writes as DB
// lines from its address. False where the byte is traced or lies in a
// symbol-file data area, or without a word-wide area (the data areas of
// the trace show its data then).
bool traced_data_step(const RunContext& ctx, const TraceResult& result, Cursor cursor,
                      Step& step);

// The code map as the listing's last lines (prefix "") or as comment lines
// of a source file (prefix ";"), each "\n" as CR LF.
std::string traced_map_text(const TraceResult& result, const char* prefix);

// The same lines appended to text, which goes to file whenever it has
// grown to a chunk of the body, as the body's own text does.
void write_traced_map(const TraceResult& result, const char* prefix, std::string& text,
                      PendingOutput& file);

// "--graph": the call graph of the trace as DOT text, nodes named by the
// run's labels.
std::string call_graph_text(const RunContext& ctx, const TraceResult& result);
