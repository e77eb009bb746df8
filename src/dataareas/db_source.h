#pragma once
// "/db": the image written as assembler source of DB lines.
#include "disasm/line_layout.h"
#include "formats/image_writer.h"
#include "formats/work_image.h"
#include "symbols/labels.h"

// Renders "ORG" and the DB lines of every image byte, laid out by the line
// writer in layout (listing layout, or source layout with "/nc"), as the
// content of the output file, with its completion message.
WriteOutcome write_db_source(const WorkImage& image, LabelStore& labels, const LineLayout& layout);
