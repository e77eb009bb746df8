/*
 * Opens a symbol file, has read_symbols add its contents to ctx.labels and reports how that went.
 * Both public functions only choose the path, the name shown in messages and whether absence is an
 * error; read_symbol_path does the rest. Each file that opens also leaves a NameOrigin in
 * ctx.name_origins.
 */
#include "app/symbol_loading.h"

#include <utility>

#include "app/console.h"
#include "app/run_messages.h"
#include "app/source_files.h"
#include "symbols/error_messages.h"
#include "symbols/status_codes.h"
#include "symbols/symbol_file.h"

namespace {

constexpr const char* kSymbolFileName = "symbol.h";

// name is how messages call the file: "symbol.h", or the name given.
uint16_t read_symbol_path(RunContext& ctx, const std::string& path, const std::string& name,
                          bool named)
{
    InputSource source;
    OpenFailure failure = OpenFailure::None;
    FileIdentity identity;
    if (!open_file_source(source, path, &failure, &identity)) {
        // A file the user named has to exist, so any failure to open it gives the code that ends
        // the run. Otherwise the run goes on without symbols.
        if (named) {
            print_console(ctx.console, "Symbol file not found.\n");
            print_diagnostic(ctx.diagnostics, "%s: %s", name.c_str(), open_failure_text(failure));
            return kNamedSymbolFileMissing;
        }
        // A missing file is the normal case of a run without symbols.
        if (failure == OpenFailure::NotRegular || failure == OpenFailure::Unreadable) {
            print_run_warning(ctx, "%s: %s; no symbols are read", name.c_str(),
                          open_failure_text(failure));
        }
        return status::kNormal;
    }
    note_source(ctx.files, path, identity);
    print_progress(ctx, "Read Symbol file.\n");
    if (ctx.options.verbose) {
        print_diagnostic(ctx.diagnostics, "reading symbols from %s", path.c_str());
    }
    // The sizes are taken before read_symbols adds anything, so they mark where this file's labels
    // and areas begin. Building the origin after the read would lose that boundary.
    NameOrigin origin{name, ctx.labels.entries.size(), ctx.labels.areas.size(), {}, {}};
    SymbolReadResult result = read_symbols(source, ctx.labels, name);
    close_source(source);
    origin.label_lines = std::move(result.label_lines);
    origin.area_lines = std::move(result.area_lines);
    // Recorded before the result code is examined, so a file whose reading stopped halfway has its
    // origin too.
    ctx.name_origins.push_back(std::move(origin));
    // Reaching the end of the file is the success code here; any other code is the error that
    // stopped the reading.
    if (result.code != status::kEndOfFile) {
        print_console(ctx.console, "ERROR CODE:%03d %s\n", result.code, error_message_for(result.code));
        print_console(ctx.console, " %s\n", result.line_text.c_str());
        print_diagnostic(ctx.diagnostics, "%s:%llu: ERROR CODE:%03d %s", name.c_str(),
                         static_cast<unsigned long long>(result.line_number), result.code,
                         error_message_for(result.code));
    }
    for (const std::string& warning : result.warnings) {
        print_run_warning(ctx, "%s", warning.c_str());
    }
    return result.code;
}

}  // namespace

uint16_t read_symbol_file(RunContext& ctx)
{
    if (ctx.options.no_symbols) {
        return status::kNormal;
    }
    const std::string& name = ctx.options.symbol_file;
    return read_symbol_path(ctx, name, name, ctx.options.symbol_file_named);
}

uint16_t read_symbol_file_in(RunContext& ctx, const std::string& folder)
{
    // Messages show the bare file name while the path includes the folder. Since named is false, a
    // missing file gives kNormal without a message.
    return read_symbol_path(ctx, folder + "/" + kSymbolFileName, kSymbolFileName, false);
}
