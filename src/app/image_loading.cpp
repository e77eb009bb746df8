#include "app/image_loading.h"

#include <utility>

#include "app/assembly_loading.h"
#include "app/console.h"
#include "app/run_messages.h"
#include "app/conversion_output.h"
#include "app/platform.h"
#include "app/source_files.h"
#include "app/symbol_loading.h"
#include "formats/format_tables.h"
#include "formats/output_name.h"
#include "symbols/labels.h"
#include "symbols/status_codes.h"

namespace {

// A reader's refusal, once more on standard error with the file and, for
// one that stands on a line of a text source, the line:
// "hd61dis: FILE:LINE: message". Readers that name their refusal in the
// report leave the refusal empty.
void name_read_failure(RunContext& ctx, const Refusal& refusal)
{
    if (refusal.message.empty()) {
        return;
    }
    const char* name = ctx.options.source_name.c_str();
    for (size_t k = 0; k <= refusal.notes.size(); ++k) {
        const char* text = k == 0 ? refusal.message.c_str() : refusal.notes[k - 1].c_str();
        if (refusal.line != 0) {
            print_diagnostic(ctx.diagnostics, "%s:%llu: %s", name,
                             static_cast<unsigned long long>(refusal.line), text);
        } else {
            print_diagnostic(ctx.diagnostics, "%s: %s", name, text);
        }
    }
}

// Opens the source: the named file, or with "-" the bytes of standard
// input, read whole into piped. False after the failure message.
bool open_source(RunContext& ctx, InputSource& source, std::string& piped)
{
    const std::string& name = ctx.options.source_name;
    if (name == kStandardInputName) {
        bool too_large = false;
        if (!read_standard_input(piped, too_large) || too_large) {
            print_console(ctx.console, too_large ? "Source file too large.\n" : "File read error.\n");
            print_diagnostic(ctx.diagnostics, "standard input: %s",
                             too_large ? "more than the 64 MiB that are read" : "cannot be read");
            return false;
        }
        // It is read whole before any output is written, and has no name
        // that an output could be given.
        source = memory_source(piped);
        return true;
    }
    OpenFailure failure = OpenFailure::None;
    if (!open_file_source(source, name, &failure, &ctx.source_identity)) {
        print_console(ctx.console, "Invalid File Name.\n");
        print_diagnostic(ctx.diagnostics, "%s: %s", name.c_str(), open_failure_text(failure));
        return false;
    }
    return true;
}

// "--skip" and "--length" cut a raw binary; other forms read all of theirs.
void warn_raw_only_options(RunContext& ctx, bool raw)
{
    const RunOptions& options = ctx.options;
    if (raw) {
        return;
    }
    if (options.skip != 0) {
        print_run_warning(ctx, "--skip: %s is not read as a raw binary; the option is ignored",
                          options.source_name.c_str());
    }
    if (options.length_limit != UINT64_MAX) {
        print_run_warning(ctx, "--length: %s is not read as a raw binary; the option is ignored",
                          options.source_name.c_str());
    }
}

// Reads the source with the reader its extension chose into ctx.image,
// printing what the reader reports. False after a failure message.
bool read_source(RunContext& ctx, ImageReader reader)
{
    const RunOptions& options = ctx.options;
    print_progress(ctx, "Input : %s \n", options.source_name.c_str());
    InputSource source;
    std::string piped;  // standard input's bytes, which source reads
    if (!open_source(ctx, source, piped)) {
        return false;
    }
    note_source(ctx.files, options.source_name, ctx.source_identity);
    if (options.verbose) {
        print_diagnostic(ctx.diagnostics, "reading %s", options.source_name.c_str());
    }
    const ReaderOptions reading{options.load_addresses, options.source_name, options.skip,
                                options.length_limit};
    ReadOutcome read = reader(source, reading);
    close_source(source);
    // Known only now: an ".IHX" source is a raw binary unless it holds Intel HEX.
    warn_raw_only_options(ctx, read.read_raw);
    print_run_report(ctx, read.report);
    if (!read.loaded) {
        name_read_failure(ctx, read.refusal);
        return false;
    }
    ctx.image = std::move(read.image);
    return true;
}

// An image must hold bytes, and its execute address must lie inside it.
bool check_image(RunContext& ctx)
{
    WorkImage& image = ctx.image;
    if (image.size() == 0) {
        print_console(ctx.console, "File no data.\n");
        print_diagnostic(ctx.diagnostics, "%s: the source holds no bytes of an image",
                         ctx.options.source_name.c_str());
        return false;
    }
    if (image.execute_address != 0 &&
        (image.execute_address < image.start_address || image.execute_address > image.end_address)) {
        print_run_warning(ctx,
                      "%s: execute address &H%04X lies outside the image (&H%04X-&H%04X); none is used",
                      ctx.options.source_name.c_str(), image.execute_address, image.start_address,
                      image.end_address);
        image.execute_address = 0;
    }
    return true;
}

// The output's name: the one given with "-o", or the source's with the
// extension of the output. With "-o" the source needs no extension of its
// own. False when no name can be made.
bool name_output(RunContext& ctx, std::string& upper_extension)
{
    const RunOptions& options = ctx.options;
    const bool made = build_output_name(options.conversion, options.source_mode,
                                        options.source_name, ctx.output_name, upper_extension,
                                        host_path_style()) &&
                      ctx.output_name != options.source_name;
    if (options.chosen_output.empty()) {
        return made;
    }
    ctx.output_name = options.chosen_output;
    return true;
}

}  // namespace

void reset_run_state(RunContext& ctx)
{
    ctx.image = WorkImage{};
    reset_label_store(ctx.labels);
    ctx.name_origins.clear();
    ctx.state.cursor.address = 0;
    ctx.state.code_end_open = false;
    ctx.state.code_end_offset = 0;
    ctx.source_identity = FileIdentity{};
    ctx.files = RunFiles{};
    ctx.pictures.clear();
    ctx.picture_names.clear();
}

int load_image(RunContext& ctx)
{
    reset_run_state(ctx);
    const RunOptions& options = ctx.options;

    if (options.conversion == ConversionTarget::None) {
        const uint16_t symbols = read_symbol_file(ctx);
        if (symbols == kNamedSymbolFileMissing) {
            return kLoadFailed;
        }
        // 0 means there is no "symbol.h", which is no error.
        if (symbols != status::kEndOfFile && symbols != status::kNormal) {
            print_console(ctx.console, "Symbol read error.\n");
        }
    }

    std::string upper_extension;
    const bool piped = options.source_name == kStandardInputName;
    if (!name_output(ctx, upper_extension)) {
        print_console(ctx.console, "Invalid Source File Name.\n");
        if (piped) {
            print_diagnostic(ctx.diagnostics, "-: standard input gives the output no name; name "
                                              "the output with -o (-o - for standard output)");
        } else {
            print_diagnostic(ctx.diagnostics,
                             "%s: the file name needs an extension other than the output's; or "
                             "name the output with -o",
                             options.source_name.c_str());
        }
        return kLoadFailed;
    }
    const bool assembly = options.from_form == "asm";
    // Standard input has no extension: it is a raw binary unless --from names a form.
    const std::string form = options.from_form.empty() && piped ? "bin" : options.from_form;
    const ImageReader reader =
        form.empty() ? reader_for_extension(upper_extension) : reader_for_form(form);
    if (assembly) {
        warn_raw_only_options(ctx, false);
    }
    if (!(assembly ? load_assembly(ctx) : read_source(ctx, reader)) || !check_image(ctx)) {
        return kLoadFailed;
    }
    if (options.conversion == ConversionTarget::None) {
        return kImageLoaded;
    }
    return write_conversion(ctx) ? kConversionWritten : kLoadFailed;
}
