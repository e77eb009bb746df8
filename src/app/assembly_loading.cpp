/*
 * Turns assembly text into the work image the rest of the run uses. load_assembly reads the source
 * from a file or standard input, notes it as a source of the run, and passes the text to
 * assemble_text. That function gives the assembler a callback through which the pictures named in
 * the text are fetched, either from disk or from the run's own pending outputs. File reads go
 * through read_whole_file, which applies one size limit. ctx.image is replaced only after assembly
 * has succeeded.
 */
#include "app/assembly_loading.h"

#include <unordered_map>

#include "app/console.h"
#include "app/output_file.h"
#include "app/platform.h"
#include "app/run_messages.h"
#include "app/source_files.h"
#include "app/source_names.h"
#include "formats/output_name.h"

// On false, contents may hold part of the file, or its old text if the open failed, so callers
// must use it only on true.
bool read_whole_file(const std::string& name, std::string& contents, std::string& reason,
                     bool* missing, FileIdentity* identity)
{
    InputSource source;
    OpenFailure failure = OpenFailure::None;
    if (!open_file_source(source, name, &failure, identity)) {
        reason = open_failure_text(failure);
        if (missing != nullptr) {
            *missing = failure == OpenFailure::Missing;
        }
        return false;
    }
    contents.clear();
    uint8_t block[65536];
    size_t got = 0;
    // The size is tested before each append, so contents can pass the limit by at most one block,
    // which is enough to tell a file that is too large from one of exactly the limit, which is
    // accepted.
    while ((got = source_read(source, block, sizeof block)) != 0 && !source.failed &&
           contents.size() <= kSourceReadLimit) {
        contents.append(reinterpret_cast<const char*>(block), got);
    }
    const bool failed = source.failed;
    close_source(source);
    if (failed || contents.size() > kSourceReadLimit) {
        reason = failed ? "cannot be read" : "is too large for a source";
        // The file was opened, so it exists: a caller trying several names can then prefer this
        // reason over that of an absent file.
        if (missing != nullptr) {
            *missing = false;
        }
        return false;
    }
    return true;
}

namespace {

// The run's held pictures by the names they will have.
using HeldPictures = std::unordered_map<std::string, const PendingOutput*>;

// The map points into ctx.pictures, so that list must not change while the map is in use. For
// Sources it stays empty and every lookup falls through to the disk.
HeldPictures index_held_pictures(const RunContext& ctx, PictureOrigin origin)
{
    HeldPictures held;
    if (origin == PictureOrigin::HeldPictures) {
        for (const PendingOutput& picture : ctx.pictures) {
            held.emplace(picture.path, &picture);
        }
    }
    return held;
}

// Reads one picture by the name it is looked for under.
bool read_picture(RunContext& ctx, const HeldPictures& pictures, const std::string& path,
                  std::string& contents, std::string& reason, bool& missing)
{
    const auto found = pictures.find(path);
    const PendingOutput* held = found != pictures.end() ? found->second : nullptr;
    FileIdentity identity;
    // A held picture is looked up by its final name but read from its temporary file.
    if (!read_whole_file(held != nullptr ? held->temp_path : path, contents, reason, &missing,
                         &identity)) {
        return false;
    }
    // Held pictures are the run's own output, so only files read under their own name are noted as
    // sources.
    if (held == nullptr) {
        note_source(ctx.files, path, identity);
    }
    if (ctx.options.verbose) {
        print_diagnostic(ctx.diagnostics, "reading %s", path.c_str());
    }
    return true;
}

}  // namespace

AssemblyResult assemble_text(RunContext& ctx, const std::string& text,
                             const std::string& source_name, PictureOrigin origin)
{
    const PathStyle style = host_path_style();
    // The run's own source is read back from where its pictures are held.
    const std::string folder = origin == PictureOrigin::HeldPictures ? picture_folder_of(source_name)
                                                                     : folder_of(source_name, style);
    AssemblyRequest request;
    request.text = text;
    request.word_area_end = ctx.options.word_area_end;
    // A relative picture name is looked for beside the source first, where
    // the source file's own pictures are written, then as given. When
    // neither can be read, the reason is that of the first that exists.
    const HeldPictures held = index_held_pictures(ctx, origin);
    // The callback holds references to locals of assemble_text, so the request must not outlive
    // this call.
    request.read_file = [&ctx, &folder, style, &held](const std::string& name,
                                                    std::string& contents, std::string& reason) {
        bool missing = true;
        if (!folder.empty() && !is_rooted(name, style)) {
            if (read_picture(ctx, held, folder + name, contents, reason, missing)) {
                return true;
            }
        }
        // With "src/a.bmp" present but unreadable and "a.bmp" absent, missing is false here and
        // the first reason is kept for the final message. If the first is absent or was not tried,
        // beside is empty and the second reason stands.
        const std::string beside = missing ? std::string() : reason;
        if (read_picture(ctx, held, name, contents, reason, missing)) {
            return true;
        }
        if (!beside.empty()) {
            reason = beside;
        }
        return false;
    };
    const InstructionEncoder encoder;
    return assemble_source(request, encoder);
}

namespace {

// The source's text: the named file's, or with "-" standard input's.
bool read_assembly_text(const std::string& name, std::string& text, std::string& reason,
                        FileIdentity& identity)
{
    if (name != kStandardInputName) {
        return read_whole_file(name, text, reason, nullptr, &identity);
    }
    // Standard input is read whole before any output is written; it has no
    // name an output could be given.
    identity = FileIdentity{};
    bool too_large = false;
    if (!read_standard_input(text, too_large) || too_large) {
        reason = too_large ? "is too large for a source" : "cannot be read";
        return false;
    }
    return true;
}

}  // namespace

bool load_assembly(RunContext& ctx)
{
    const std::string& name = ctx.options.source_name;
    print_progress(ctx, "Input : %s \n", name.c_str());
    std::string text;
    std::string reason;
    FileIdentity identity;
    if (!read_assembly_text(name, text, reason, identity)) {
        print_console(ctx.console, "Invalid File Name.\n");
        print_diagnostic(ctx.diagnostics, "%s: %s", name.c_str(), reason.c_str());
        return false;
    }
    note_source(ctx.files, name, identity);
    if (ctx.options.verbose) {
        print_diagnostic(ctx.diagnostics, "reading %s", name.c_str());
    }
    AssemblyResult assembled = assemble_text(ctx, text, name, PictureOrigin::Sources);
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
    // This must come before the move below, since it is handed the whole result, image included.
    if (ctx.options.conversion == ConversionTarget::None) {
        keep_source_names(ctx, name, assembled);
    }
    ctx.image = std::move(assembled.image);
    return true;
}
