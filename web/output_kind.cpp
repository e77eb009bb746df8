// What a command line's run leaves as its main text, for the page: asked of
// the tool's own command-line reader, so the page never reads switches
// itself. The run is then started through the real entry point, main.
#include <emscripten.h>

#include <ostream>

#include "app/command_line.h"

// 0 when the run writes no listing or source file (a conversion, a refused
// line, help, or the output on standard output), 1 for a listing, 2 for an
// assembler source file.
extern "C" EMSCRIPTEN_KEEPALIVE int page_output_kind(int argc, const char* const* argv)
{
    std::ostream silent(nullptr);
    RunOptions options;
    if (read_command_line(argc, argv, silent, silent, options) != CommandLineOutcome::Run ||
        options.conversion != ConversionTarget::None || options.chosen_output == "-") {
        return 0;
    }
    return options.source_mode ? 2 : 1;
}
