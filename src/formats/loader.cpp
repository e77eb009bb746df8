/*
 * Takes one source file from its name to a filled work image and, when a conversion is asked for,
 * on to a written output file. A load first clears the state left in the run context, then derives
 * the output name and picks a reader by the source's extension. The reader fills the image in the
 * context, which is checked before anything uses it. For a conversion, a writer builds the whole
 * content in memory while its console text is held back, and the output is committed before that
 * text is shown.
 */
#include "formats/loader.h"

#include <algorithm>
#include <sstream>

#include "app/console.h"
#include "formats/format_tables.h"
#include "formats/output_file.h"
#include "formats/output_name.h"
#include "formats/source_checks.h"
#include "symbols/labels.h"
#include "symbols/status_codes.h"
#include "symbols/symbol_file.h"

namespace {

// Holds what a writer prints while it runs, so that its completion lines
// reach the console only once its file is committed.
class ConsoleHeld {
public:
    // Members are initialised in the order they are declared, so held_ must stay ahead of saved_:
    // its buffer has to exist when it is installed here. The same rdbuf call returns the console's
    // former buffer.
    explicit ConsoleHeld(std::ostream& console) : console_(console), saved_(console.rdbuf(held_.rdbuf())) {}
    // Restored before held_ is destroyed, also when a writer throws, so the console is not left
    // pointing at a dead buffer.
    ~ConsoleHeld() { console_.rdbuf(saved_); }
    ConsoleHeld(const ConsoleHeld&) = delete;
    ConsoleHeld& operator=(const ConsoleHeld&) = delete;

    std::string text() const { return held_.str(); }

private:
    std::ostream& console_;
    std::ostringstream held_;
    std::streambuf* saved_;
};

void report_write_failure(RunContext& ctx, const PendingOutput& output, const char* message)
{
    print_console(ctx.console, "%s", message);
    print_diagnostic(ctx.diagnostics, "%s: %s", output.path.c_str(), output.failure.c_str());
}

int write_conversion(RunContext& ctx)
{
    PendingOutput output;
    if (!begin_output(output, ctx.output_name, ctx.source_identity)) {
        report_write_failure(ctx, output, "File Create Error.\n");
        return kLoadFailed;
    }
    const ImageWriter writer = writer_for_conversion(ctx.options.conversion);
    if (writer == nullptr) {
        print_console(ctx.console, "Format not supported.\n");
        return kLoadFailed;
    }
    std::string content;
    std::string report;
    int written = 0;
    {
        // The block ends the hold before the report is written below; inside it the text would
        // only go back into the held buffer.
        ConsoleHeld held(ctx.console);
        written = writer(ctx, content);
        report = held.text();
    }
    // A failed writer's text is shown all the same, as it may explain the failure, and nothing is
    // committed.
    if (written != 0) {
        ctx.console.write(report.data(), static_cast<std::streamsize>(report.size()));
        return kLoadFailed;
    }
    // A failure here drops the held report, so no completion line appears for a file that was not
    // put in place.
    if (!commit_output(output, content)) {
        report_write_failure(ctx, output, "File Write Error.\n");
        return kLoadFailed;
    }
    ctx.console.write(report.data(), static_cast<std::streamsize>(report.size()));
    return kConversionWritten;
}

}  // namespace

// Options and output_name are left as they are; load_image calls this first, so the readers can
// rely on an execute address and size that no earlier load has set.
void reset_run_state(RunContext& ctx)
{
    ctx.image = WorkImage{};
    reset_label_store(ctx.labels);
    ctx.state.cursor.address = 0;
    ctx.state.code_end_open = false;
    ctx.state.code_end_offset = 0;
    ctx.conditions = SymbolConditions{};
    ctx.source_identity = FileIdentity{};
    ctx.pictures.clear();
    ctx.picture_names.clear();
}

int load_image(RunContext& ctx)
{
    reset_run_state(ctx);
    const RunOptions& options = ctx.options;

    // Symbols are read only for a disassembly, and a failure to read them is reported without
    // stopping the load.
    if (options.conversion == ConversionTarget::None) {
        const uint16_t symbols = read_symbol_file(ctx);
        // 0 means there is no "symbol.h", which is no error.
        if (symbols != status::kEndOfFile && symbols != status::kNormal) {
            print_console(ctx.console, "Symbol read error.\n");
        }
    }

    std::string upper_extension;
    // The output is renamed over its final name, so a name equal to the source's would replace the
    // input and is refused.
    if (!build_output_name(options, options.source_name, ctx.output_name, upper_extension) ||
        ctx.output_name == options.source_name) {
        print_console(ctx.console, "Invalid Source File Name.\n");
        return kLoadFailed;
    }
    const ImageReader reader = reader_for_extension(upper_extension);

    print_console(ctx.console, "Input : %s \n", options.source_name.c_str());
    InputSource source;
    if (!open_file_source(source, options.source_name)) {
        print_console(ctx.console, "Invalid File Name.\n");
        return kLoadFailed;
    }
    // Tested only after the open, so a file that cannot be opened is reported as such even when
    // its format is unsupported too.
    if (reader == nullptr) {
        close_source(source);
        print_console(ctx.console, "Format not supported.\n");
        return kLoadFailed;
    }
    ctx.source_identity = identity_of_descriptor(fileno(source.file));
    source.line_counter = 0;
    const int read_result = reader(ctx, source);
    close_source(source);
    if (read_result != 0) {
        return kLoadFailed;
    }

    WorkImage& image = ctx.image;
    // Must precede the range check: end_address is start plus size minus 1 and means nothing for
    // an empty image.
    if (image.size == 0) {
        print_console(ctx.console, "File no data.\n");
        return kLoadFailed;
    }
    // An execute address of 0 stands for none. With an image at &H7000-&H70FF, &H7100 draws the
    // warning and becomes 0, and the load goes on.
    if (image.execute_address != 0 &&
        (image.execute_address < image.start_address || image.execute_address > image.end_address)) {
        print_warning(ctx.diagnostics, "%s: execute address &H%04X lies outside the image (&H%04X-&H%04X); none is used",
                      options.source_name.c_str(), image.execute_address, image.start_address,
                      image.end_address);
        image.execute_address = 0;
    }
    if (options.conversion == ConversionTarget::None) {
        return kImageLoaded;
    }
    return write_conversion(ctx);
}

bool take_load_addresses(RunContext& ctx)
{
    const std::vector<uint16_t>& addresses = ctx.options.load_addresses;
    if (addresses.empty()) {
        print_console(ctx.console, "Address not defined.\n");
        return false;
    }
    // Order matters: the first address is the start, the second the execute address, which keeps
    // its value when only one is given.
    ctx.image.start_address = addresses[0];
    if (addresses.size() > 1) {
        ctx.image.execute_address = addresses[1];
    }
    return true;
}

int read_binary(RunContext& ctx, InputSource& source)
{
    if (!take_load_addresses(ctx)) {
        return 1;
    }
    WorkImage& image = ctx.image;

    uint64_t file_size = 0;
    if (!source_size(source, file_size) || !source_seek(source, 0)) {
        print_console(ctx.console, "File seek error.\n");
        return 1;
    }
    // Never past address 0xFFFF; the rest of the file is ignored.
    const uint64_t room = kMaxImageSize - image.start_address;
    // With a start of &H7000 and a 64 KB ceiling the room is 36864 bytes, so a file of 40000 is
    // cut by 3136.
    uint64_t left = std::min(file_size, room);
    if (file_size > room) {
        print_warning(ctx.diagnostics,
                      "%s: only the first %llu of its %llu bytes are read; "
                      "the other %llu would lie above &HFFFF",
                      ctx.options.source_name.c_str(), static_cast<unsigned long long>(room),
                      static_cast<unsigned long long>(file_size),
                      static_cast<unsigned long long>(file_size - room));
    }
    uint8_t block[4096];
    while (left > 0) {
        const size_t got = source_read(source, block, static_cast<size_t>(std::min<uint64_t>(left, sizeof block)));
        if (got == 0) {
            break;  // the file ended early: it shrank, or a read failed
        }
        for (size_t i = 0; i < got; ++i) {
            append_image_byte(image, block[i]);
        }
        left -= got;
    }
    // A shrunken file gives what it holds; a failed read gives nothing.
    if (!source_read_cleanly(ctx, source)) {
        return 1;
    }
    // A full 64 KB image holds its length 65536 as 0, "no limit".
    image.length = static_cast<uint16_t>(image.size);
    // With no bytes read this falls below the start, but load_image refuses an empty image before
    // it looks at the end.
    image.end_address = static_cast<uint16_t>(image.start_address + image.size - 1);
    return 0;
}
