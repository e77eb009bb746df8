/*
 * Writes an ORG line with the start address, then renders the image through a DataOutput that
 * appends straight into outcome.bytes.
 */
#include "dataareas/db_source.h"

#include "dataareas/data_rendering.h"
#include "formats/text_output.h"

namespace {

// A DB file is written whole, and has no pictures.
class DbLines final : public DataSink {
public:
    void line_written(uint16_t, bool) override {}
    bool take_picture(PictureRequest&) override { return false; }
};

}  // namespace

WriteOutcome write_db_source(const WorkImage& image, LabelStore& labels, const LineLayout& layout)
{
    WriteOutcome outcome;
    append_text(outcome.bytes, "ORG\t&H%04X\n", image.start_address);
    DbLines sink;
    DataOutput out(image, labels, layout, outcome.bytes, sink);
    // An empty image has no last offset to pass, so its output is the ORG line alone.
    if (image.size() > 0) {
        render_db_lines(out, 0, image.size() - 1);
    }
    report_progress(outcome.report, "DB format File Created.\n");
    return outcome;
}
