#pragma once
// What the data renderers work with, and how they write a line: the record
// in line, laid out by the line writer, appended to text and told to the
// sink.
#include <string>

#include "dataareas/data_sink.h"
#include "disasm/line_layout.h"
#include "disasm/list_line.h"
#include "formats/work_image.h"
#include "symbols/labels.h"

struct DataOutput {
    DataOutput(const WorkImage& image_bytes, LabelStore& label_store, const LineLayout& line_layout,
               std::string& out, DataSink& line_sink)
        : image(image_bytes), labels(label_store), layout(line_layout), text(out), sink(line_sink)
    {
    }
    const WorkImage& image;
    LabelStore& labels;  // looking a label up marks it used
    LineLayout layout;
    bool pictures = false;  // "/img": bit-pattern areas are offered as pictures
    // "--exact": only pictures whose bands are all full, which read back as
    // the very bytes drawn.
    bool whole_bands_only = false;
    std::string& text;
    DataSink& sink;
    ListLine line;  // the record being built
};

void write_line(DataOutput& out);
