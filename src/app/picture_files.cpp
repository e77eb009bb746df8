/*
 * Takes one picture through a name check, a path claim and a temporary file, in that order, and
 * keeps the finished file in ctx.pictures, not yet renamed. A refusal prints its reason and adds
 * nothing there.
 */
#include "app/picture_files.h"

#include <string>
#include <utility>

#include "app/console.h"
#include "app/output_file.h"
#include "app/platform.h"
#include "formats/text_lines.h"

bool hold_picture(RunContext& ctx, PictureRequest& request)
{
    const char* name = request.file_name.c_str();
    std::string upper_name;
    to_upper_copy(upper_name, request.file_name);
    // The name is taken before the later steps and stays taken if they fail: after A.BMP, a.bmp is
    // refused either way.
    if (!ctx.picture_names.insert(upper_name).second) {
        print_console(ctx.console, "Bitmap File [%s] not crated.\n", name);
        print_warning(ctx.diagnostics,
                      "%s: another picture of this run has that name; the area at &H%04X is "
                      "listed as bit patterns",
                      name, request.address);
        ++ctx.warnings;
        return false;
    }
    PendingOutput output;
    // Joined without a separator, so the folder must bring its own.
    const std::string path = picture_folder_of(ctx.output_name) + request.file_name;
    std::string clash;
    if (!claim_output(ctx.files, path, clash)) {
        print_console(ctx.console, "Bitmap File [%s] not crated.\n", name);
        print_diagnostic(ctx.diagnostics, "%s: %s", path.c_str(), clash.c_str());
        return false;
    }
    // Stops at the first failing step, which leaves its reason in output.failure.
    if (!begin_output(output, path, ctx.source_identity) ||
        !write_output_part(output, request.bytes) || !finish_output(output)) {
        print_console(ctx.console, "Bitmap File [%s] not crated.\n", name);
        print_diagnostic(ctx.diagnostics, "%s: %s", output.path.c_str(), output.failure.c_str());
        return false;
    }
    // Already closed by finish_output, so waiting pictures hold no descriptors open.
    ctx.pictures.push_back(std::move(output));
    return true;
}
