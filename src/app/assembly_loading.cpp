/*
 * Turns an assembler source file into the run's work image. load_assembly reads the whole file
 * into a string, has it assembled and moves the resulting image into ctx. While it works, the
 * assembler asks for picture files through a callback that uses the same whole-file reader.
 * Failures travel up as false with a reason or as a message, and load_assembly prints them.
 */
#include "app/assembly_loading.h"

#include "app/console.h"
#include "app/platform.h"
#include "app/run_messages.h"
#include "app/source_files.h"
#include "formats/output_name.h"

bool read_whole_file(const std::string& name, std::string& contents, std::string& reason)
{
    InputSource source;
    OpenFailure failure = OpenFailure::None;
    if (!open_file_source(source, name, &failure)) {
        reason = open_failure_text(failure);
        return false;
    }
    // Cleared only once the file is open, so a failed open leaves the caller's contents as they
    // were.
    contents.clear();
    uint8_t block[65536];
    size_t got = 0;
    // The size is tested before each append, so contents ends at most one block above the limit,
    // enough to tell a file that is too large from one that just fits.
    while ((got = source_read(source, block, sizeof block)) != 0 && !source.failed &&
           contents.size() <= kSourceReadLimit) {
        contents.append(reinterpret_cast<const char*>(block), got);
    }
    const bool failed = source.failed;
    close_source(source);
    if (failed || contents.size() > kSourceReadLimit) {
        reason = failed ? "cannot be read" : "is too large for a source";
        return false;
    }
    return true;
}

AssemblyResult assemble_text(const std::string& text, const std::string& source_name,
                             uint16_t word_area_end)
{
    const PathStyle style = host_path_style();
    const std::string folder = folder_of(source_name, style);
    AssemblyRequest request;
    request.text = text;
    request.word_area_end = word_area_end;
    // A relative picture name is looked for beside the source first, where
    // the source file's own pictures are written, then as given.
    request.read_file = [&folder, style](const std::string& name, std::string& contents,
                                         std::string& reason) {
        // When both tries fail, the reason is that of the second. folder and name are joined as
        // they are, so folder has to end in its separator.
        return (!folder.empty() && !is_rooted(name, style) &&
                read_whole_file(folder + name, contents, reason)) ||
               read_whole_file(name, contents, reason);
    };
    const InstructionEncoder encoder;
    return assemble_source(request, encoder);
}

bool load_assembly(RunContext& ctx)
{
    const std::string& name = ctx.options.source_name;
    print_progress(ctx, "Input : %s \n", name.c_str());
    std::string text;
    std::string reason;
    if (!read_whole_file(name, text, reason)) {
        print_console(ctx.console, "Invalid File Name.\n");
        print_diagnostic(ctx.diagnostics, "%s: %s", name.c_str(), reason.c_str());
        return false;
    }
    if (ctx.options.verbose) {
        print_diagnostic(ctx.diagnostics, "reading %s", name.c_str());
    }
    AssemblyResult assembled = assemble_text(text, name, ctx.options.word_area_end);
    if (!assembled.ok) {
        if (assembled.error_line != 0) {
            print_diagnostic(ctx.diagnostics, "%s:%llu: %s", name.c_str(),
                             static_cast<unsigned long long>(assembled.error_line),
                             assembled.message.c_str());
        } else {
            print_diagnostic(ctx.diagnostics, "%s: %s", name.c_str(), assembled.message.c_str());
        }
        return false;
    }
    // Reached only on success, so a failed assembly leaves ctx.image unchanged.
    ctx.image = std::move(assembled.image);
    return true;
}
