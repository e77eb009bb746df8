/*
 * Lays out the record first, because the sink is told whether it was labelled.
 */
#include "dataareas/line_output.h"

#include "disasm/line_writer.h"

void write_line(DataOutput& out)
{
    const bool labelled = write_list_line(out.line, out.labels, out.layout, out.buffer);
    out.sink.line_written(out.line.address, labelled);
}
