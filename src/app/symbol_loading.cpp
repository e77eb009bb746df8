#include "app/symbol_loading.h"

#include "app/console.h"
#include "app/source_files.h"
#include "symbols/error_messages.h"
#include "symbols/status_codes.h"
#include "symbols/symbol_file.h"

namespace {

constexpr const char* kSymbolFileName = "symbol.h";

uint16_t read_symbol_path(RunContext& ctx, const std::string& path)
{
    InputSource source;
    OpenFailure failure = OpenFailure::None;
    if (!open_file_source(source, path, &failure)) {
        // A missing file is the normal case of a run without symbols.
        if (failure == OpenFailure::NotRegular) {
            print_warning(ctx.diagnostics, "%s: not a regular file; no symbols are read", kSymbolFileName);
        } else if (failure == OpenFailure::Unreadable) {
            print_warning(ctx.diagnostics, "%s: cannot be opened for reading; no symbols are read",
                          kSymbolFileName);
        }
        return status::kNormal;
    }
    print_console(ctx.console, "Read Symbol file.\n");
    const SymbolReadResult result = read_symbols(source, ctx.labels, kSymbolFileName);
    close_source(source);
    if (result.code != status::kEndOfFile) {
        print_console(ctx.console, "ERROR CODE:%03d %s\n", result.code, error_message_for(result.code));
        print_console(ctx.console, " %s\n", result.line_text.c_str());
    }
    for (const std::string& warning : result.warnings) {
        print_warning(ctx.diagnostics, "%s", warning.c_str());
    }
    return result.code;
}

}  // namespace

uint16_t read_symbol_file(RunContext& ctx)
{
    return read_symbol_path(ctx, kSymbolFileName);
}

uint16_t read_symbol_file_in(RunContext& ctx, const std::string& folder)
{
    return read_symbol_path(ctx, folder + "/" + kSymbolFileName);
}
