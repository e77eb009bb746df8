#pragma once
// The data renderers' output in a disassembly run: the run's body text,
// labels and layout. Their lines are marked and moved on as the run's own
// body lines are, and their pictures are held as the run's files.
#include "app/run_context.h"
#include "dataareas/line_output.h"

class RunDataLines final : public DataSink {
public:
    // ctx.state.output must be open.
    explicit RunDataLines(RunContext& ctx);
    RunDataLines(const RunDataLines&) = delete;
    RunDataLines& operator=(const RunDataLines&) = delete;

    DataOutput& output() { return output_; }

    void line_written(uint16_t address, bool labelled) override;
    bool take_picture(PictureRequest& request) override;

private:
    RunContext& ctx_;
    DataOutput output_;
};

// The renderers of dataareas/data_rendering.h on the run's body output
// (ctx.state.output open); offsets as there.
void render_data_range(RunContext& ctx, uint32_t first, uint32_t last);
void render_db_lines(RunContext& ctx, uint32_t first, uint32_t last);
void render_db_lines_from(RunContext& ctx, uint16_t address, uint32_t first, uint32_t last);
