#include "app/disassembly_run.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/analysis_passes.h"
#include "app/body_text.h"
#include "app/console.h"
#include "app/exact_labels.h"
#include "app/source_verification.h"
#include "app/run_messages.h"
#include "app/image_loading.h"
#include "app/listing_frame.h"
#include "app/name_checks.h"
#include "app/output_file.h"
#include "app/pass_steps.h"
#include "app/platform.h"
#include "app/run_data_lines.h"
#include "app/run_layout.h"
#include "app/symbol_export_file.h"
#include "app/traced_run.h"
#include "asm/round_trip_check.h"
#include "dataareas/data_rendering.h"
#include "disasm/instruction_line.h"
#include "formats/output_name.h"

namespace {

// The body text keeps room for a chunk and a little more, so that it never
// grows.
constexpr size_t kTextRoom = kBodyChunk + 4096;

// The body of the final pass and where it goes: a listing is streamed to
// its file in chunks. A source file's header is known only once the pass
// is over, so its body is streamed to a spill file beside it, to be
// appended behind the header, and where its labels stand is noted for
// that header.
struct BodyOutput {
    PendingOutput file;
    std::string text;
    bool streamed = false;
    PendingOutput spill;
    bool spill_begun = false;
    std::optional<BodyIndex> index;
};

void note_piece(BodyOutput& body, uint16_t address, uint32_t span, bool labelled, bool data)
{
    if (body.index) {
        body.index->note_piece(address, span, labelled, data);
    }
}

// Sets the first pass's address and offset and the label settings; true
// when the run starts at the execute address.
bool set_window(RunContext& ctx)
{
    const WorkImage& image = ctx.image;
    const uint16_t execute = image.execute_address;
    const bool from_execute =
        ctx.options.from_execute && execute != 0 && execute != image.start_address;
    if (from_execute) {
        ctx.state.cursor = Cursor{execute, static_cast<uint16_t>(execute - image.start_address)};
    } else {
        ctx.state.cursor = Cursor{image.start_address, 0};
    }
    ctx.labels.pending_start = execute != 0 ? execute : image.end_address;
    ctx.labels.auto_labels_enabled = !from_execute;
    return from_execute;
}

// The data of the image offsets first..last through data, which stays open
// across the pieces of the final pass.
void render_range(RunContext& ctx, RunDataLines& data, BodyOutput& body, uint16_t first,
                  uint16_t last)
{
    render_data_range(data.output(), first, last);
    note_piece(body, static_cast<uint16_t>(ctx.image.start_address + first),
               static_cast<uint32_t>(last) - first + 1, false, true);
    spill_body_text(ctx.state);
}

void render_range(RunContext& ctx, BodyOutput& body, uint16_t first, uint16_t last)
{
    RunDataLines data(ctx);
    render_range(ctx, data, body, first, last);
}

// The present bytes of an instruction cut short by the end of the image,
// outside the word-wide area, as DB lines from the instruction's address.
void render_cut_piece(RunContext& ctx, BodyOutput& body, const Step& step)
{
    const uint16_t count = step.shown;
    const uint16_t first = static_cast<uint16_t>(step.next.offset - count);
    render_db_lines_from(ctx, step.at.address, first, static_cast<uint16_t>(first + count - 1));
    note_piece(body, step.at.address, count, false, true);
    spill_body_text(ctx.state);
}

// What the final pass writes its instruction lines with.
struct FinalPassLines {
    FinalPassLines(RunContext& ctx, std::string& text)
        : names(ctx.labels), layout(body_layout_of(ctx)), buffer(text), watch(ctx), data(ctx)
    {
        if (ctx.options.exact) {
            encoder = std::make_unique<InstructionEncoder>();
            check = std::make_unique<RoundTripCheck>(*encoder);
        }
    }
    LabelNames names;
    LineLayout layout;
    LineBuffer buffer;  // flushed before the data renderers add to the text
    SwallowWatch watch;  // the user's names that an instruction may hide
    // The data renderers' output, made once for the pass: a traced listing
    // has thousands of data pieces.
    RunDataLines data;
    // "--exact": what tells the instructions whose text gives back their bytes.
    std::unique_ptr<InstructionEncoder> encoder;
    std::unique_ptr<RoundTripCheck> check;
};

// "--exact": an instruction whose text would assemble to other bytes.
bool assembles_otherwise(FinalPassLines& lines, const Step& step)
{
    return lines.check && step.kind == StepKind::Instruction && step.kept == 0 &&
           !step.word_area &&
           !lines.check->assembles_back(step.bytes, static_cast<uint8_t>(step.shown),
                                        DecodeMode{step.at.address, false},
                                        lines.layout.named_registers);
}

// Writes the lines of one step of the final pass.
void write_step(RunContext& ctx, BodyOutput& body, FinalPassLines& lines, const Step& step)
{
    if (step.kind == StepKind::DataPiece) {
        lines.buffer.flush();
        const uint16_t first = static_cast<uint16_t>(step.next.offset - step.shown);
        render_range(ctx, lines.data, body, first, static_cast<uint16_t>(step.next.offset - 1));
        return;
    }
    if (step.kind == StepKind::CutPiece && !step.word_area) {
        lines.buffer.flush();
        render_cut_piece(ctx, body, step);
        return;
    }
    if (step.kind == StepKind::Stop && step.stop == StopReason::ImageEnd) {
        return;
    }
    const uint16_t span = static_cast<uint16_t>(step.next.address - step.at.address);
    if (step.kind == StepKind::Instruction) {
        lines.watch.check(ctx, step.at.address, span);
    }
    const bool labelled =
        assembles_otherwise(lines, step)
            ? write_step_as_bytes(step, lines.names, lines.layout, lines.buffer)
            : write_step_lines(step, lines.names, lines.layout, lines.buffer);
    if (labelled && ctx.state.body_index != nullptr) {
        ctx.state.body_index->note_label_line(step.at.address);
    }
    note_piece(body, step.at.address, span, labelled, false);
    spill_body_text(ctx.state);
}

// The final pass: every piece from the settled start is written. True when
// the last piece was consumed (not a stop before two zero bytes or an
// undefined instruction).
// words_traced: with "--trace" and a word-wide area, the trace whose
// untraced bytes are written at the listing's addresses; else null.
bool final_pass(RunContext& ctx, BodyOutput& body, const TraceResult* words_traced)
{
    const StepOptions options = step_options(ctx, true);
    FinalPassLines lines(ctx, body.text);
    Step data;
    for (;;) {
        const Step step =
            words_traced != nullptr &&
                    traced_data_step(ctx, *words_traced, ctx.state.cursor, data)
                ? data
                : next_step(ctx.image, ctx.labels, ctx.state.cursor, options);
        follow_step(ctx.state, step);
        write_step(ctx, body, lines, step);
        if (step.ends_pass) {
            lines.buffer.flush();
            return step.shown != 0;
        }
    }
}

// Address 0xFFFF ends a pass before it is decoded; when the image holds it
// and no DB tail will show it, it is written as data so that no byte of
// the image is left out.
void write_last_address(RunContext& ctx, BodyOutput& body, bool consumed, bool tail_follows)
{
    const RunState& state = ctx.state;
    const Cursor& cursor = state.cursor;
    if (!consumed || cursor.address != 0xFFFF || ctx.image.end_address != 0xFFFF ||
        cursor.offset >= ctx.image.size()) {
        return;
    }
    if (tail_follows && state.code_end_offset <= cursor.offset) {
        return;
    }
    render_range(ctx, body, cursor.offset, cursor.offset);
}

// After the final pass: address 0xFFFF when no line shows it, and with
// "/d" or "/d1" the rest of the image from the end of the code as DB lines.
void write_image_end(RunContext& ctx, BodyOutput& body, bool consumed)
{
    const WorkImage& image = ctx.image;
    const uint16_t image_last = static_cast<uint16_t>(image.end_address - image.start_address);
    const bool tail_follows =
        ctx.options.data_tail != 0 && image_last >= ctx.state.code_end_offset;
    write_last_address(ctx, body, consumed, tail_follows);
    if (tail_follows) {
        const uint16_t first = ctx.state.code_end_offset;
        render_db_lines(ctx, first, image_last);
        note_piece(body, static_cast<uint16_t>(image.start_address + first),
                   static_cast<uint32_t>(image_last) - first + 1, false, true);
    }
}

void report_failure(RunContext& ctx, const PendingOutput& file, const char* message)
{
    print_console(ctx.console, "%s", message);
    print_diagnostic(ctx.diagnostics, "%s: %s", file.path.c_str(), file.failure.c_str());
}

// Claims the listing or source file, the exported symbols and the call
// graph before any file is written: none may be a source of the run or
// another of them. False after the clash is reported.
bool claim_body_outputs(RunContext& ctx)
{
    std::string clash;
    for (const std::string* name :
         {&ctx.output_name, &ctx.options.export_symbols, &ctx.options.graph_file}) {
        if (!name->empty() && !claim_output(ctx.files, *name, clash)) {
            print_console(ctx.console, "File Create Error.\n");
            print_diagnostic(ctx.diagnostics, "%s: %s", name->c_str(), clash.c_str());
            return false;
        }
    }
    return true;
}

// Opens what the body goes to: the listing file, or for a source file the
// spill file and the index of its labels. False after a failure is
// reported. A spill file that cannot be made is reported where the source
// file is made, which fails there as well.
bool open_body(RunContext& ctx, BodyOutput& body)
{
    body.streamed = !ctx.options.source_mode;
    if (!body.streamed) {
        body.spill_begun = begin_spill(body.spill, ctx.output_name);
        body.index.emplace();
        body.index->start(ctx.labels);
        return true;
    }
    if (!begin_output(body.file, ctx.output_name, ctx.source_identity)) {
        report_failure(ctx, body.file, "File Create Error.\n");
        return false;
    }
    body.file.lf_line_ends = ctx.options.lf_line_ends;
    return true;
}

// The run state's body output points at body until the body is written.
void attach_body(RunState& state, BodyOutput& body)
{
    body.text.reserve(kTextRoom);
    state.output = &body.text;
    state.output_file = body.streamed ? &body.file : &body.spill;
    state.body_index = body.index ? &*body.index : nullptr;
}

void detach_body(RunState& state)
{
    state.output = nullptr;
    state.output_file = nullptr;
    state.body_index = nullptr;
}

// The pictures follow the listing or source file that names them, in the
// order they were drawn.
int publish_pictures(RunContext& ctx)
{
    for (PendingOutput& picture : ctx.pictures) {
        if (!publish_output(picture)) {
            const std::string name = picture.path.substr(folder_of(picture.path, host_path_style()).size());
            print_console(ctx.console, "Bitmap File [%s] not crated.\n", name.c_str());
            print_diagnostic(ctx.diagnostics, "%s: %s", picture.path.c_str(),
                             picture.failure.c_str());
            return 1;
        }
        note_written(ctx, picture.path);
    }
    ctx.pictures.clear();
    return 0;
}

// After the final pass, a source file: its header, then the body read back
// from the spill file, each part copied to copy too when given. False
// after a failure to create the file is reported; a failed write is kept
// in the file, whose commit then fails.
bool write_source_file(RunContext& ctx, BodyOutput& body, const TraceResult* traced,
                       std::string* copy)
{
    write_output_part(body.spill, body.text);  // the rest of the body
    if (!begin_output(body.file, ctx.output_name, ctx.source_identity)) {
        report_failure(ctx, body.file, "File Create Error.\n");
        return false;
    }
    if (!body.spill_begun) {
        // The spill file could not be made where the source file now could.
        body.file.failure = body.spill.failure;
        abandon_output(body.file);
        report_failure(ctx, body.file, "File Create Error.\n");
        return false;
    }
    body.file.lf_line_ends = ctx.options.lf_line_ends;
    body.index->finish();
    TextOutlet outlet{body.file, copy};
    write_source_header(ctx, *body.index, body.text, outlet);
    append_spill(body.file, body.spill, body.text, copy);
    if (traced != nullptr) {
        body.text = traced_map_text(*traced, ";");
        if (copy != nullptr) {
            copy->append(body.text);
        }
    }
    return true;
}

// After the final pass: a source file gets its header and the body, a
// listing its trailer; with "--verify" the source is checked while every
// file is still held, so that a mismatch replaces none; then the file, the
// exported symbols, the call graph and the pictures are committed.
int finish_body(RunContext& ctx, BodyOutput& body, const TraceResult* traced,
                PendingOutput& symbols, PendingOutput& graph)
{
    const RunOptions& options = ctx.options;
    std::string verified_text;
    size_t verified_bytes = 0;
    if (options.source_mode) {
        if (!write_source_file(ctx, body, traced, options.verify ? &verified_text : nullptr)) {
            return 1;
        }
    } else {
        append_listing_trailer(ctx, body.text, body.file);
        if (traced != nullptr) {
            write_traced_map(*traced, "", body.text, body.file);
        }
    }
    if (options.verify && !verify_source(ctx, verified_text, verified_bytes)) {
        return 1;
    }
    if (!commit_output(body.file, body.text)) {
        report_failure(ctx, body.file, "List File Write Error.\n");
        return 1;
    }
    note_written(ctx, body.file.path);
    if (!publish_symbol_export(ctx, symbols) ||
        (!graph.path.empty() && !publish_side_output(ctx, graph))) {
        return 1;
    }
    const int published = publish_pictures(ctx);
    if (published == 0 && options.verify) {
        print_verified(ctx, verified_bytes);
    }
    return published;
}

}  // namespace

int run_disassembly(RunContext& ctx)
{
    if (!ctx.options.export_symbols.empty() && ctx.options.conversion != ConversionTarget::None) {
        print_run_warning(ctx, "--export-symbols: a conversion has no labels; no symbol file "
                               "is written");
    }
    const int loaded = load_image(ctx);
    if (loaded == kConversionWritten) {
        return 0;
    }
    if (loaded != kImageLoaded) {
        return 1;
    }
    warn_areas_outside_image(ctx);
    return disassemble_image(ctx);
}

int disassemble_image(RunContext& ctx)
{
    WorkImage& image = ctx.image;
    const RunOptions& options = ctx.options;
    if (options.source_mode) {
        rename_start_elsewhere(ctx.labels, image.execute_address);
    }
    if (image.execute_address != 0) {
        add_named_label(ctx.labels, "START", image.execute_address);
    }
    if (options.word_area_end != 0) {
        ctx.state.word_area_last = static_cast<uint16_t>(image.end_address >> 1);
        if (options.word_area_end != 0xFFFF) {
            image.end_address = static_cast<uint16_t>(image.end_address - options.word_area_end);
        }
    }
    const bool from_execute = set_window(ctx);
    std::optional<TraceResult> traced;
    if (options.trace) {
        traced.emplace();
        if (!prepare_traced_run(ctx, *traced)) {
            return 1;
        }
    }
    // "--xref" gathers its references in the pass, which the trace's
    // labels then leave as they are.
    int pass_count = traced && !options.cross_references
                         ? apply_traced_labels(ctx, *traced)
                         : run_analysis_passes(ctx, from_execute);
    if (options.exact) {
        ctx.start_label = prepare_exact_labels(ctx.labels, image.execute_address);
    } else if (options.source_mode) {
        mark_start_used(ctx.labels, image.execute_address);
    }

    BodyOutput body;
    if (!claim_body_outputs(ctx) || !open_body(ctx, body)) {
        return 1;
    }
    attach_body(ctx.state, body);
    if (body.streamed) {
        append_listing_header(ctx, body.text);
    }
    if (ctx.state.cursor.offset != 0) {
        render_range(ctx, body, 0, static_cast<uint16_t>(ctx.state.cursor.offset - 1));
    }
    const bool consumed =
        final_pass(ctx, body, traced && options.word_area_end != 0 ? &*traced : nullptr);
    write_image_end(ctx, body, consumed);
    ++pass_count;
    print_progress(ctx, " PASS %d END\n", pass_count);
    print_progress(ctx, "DISASSEMBLY COMPLETE\n");
    detach_body(ctx.state);

    const std::string symbol_text = exported_symbol_text(ctx);
    if (strict_failure(ctx)) {
        return 1;
    }
    PendingOutput symbols;
    if (!hold_symbol_export(ctx, symbol_text, symbols)) {
        return 1;
    }
    PendingOutput graph;
    if (traced && !options.graph_file.empty() &&
        !hold_side_output(ctx, options.graph_file, call_graph_text(ctx, *traced), graph)) {
        return 1;
    }
    return finish_body(ctx, body, traced ? &*traced : nullptr, symbols, graph);
}
