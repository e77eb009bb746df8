#include "app/disassembly_run.h"

#include "formats/loader.h"

int run_disassembly(RunContext& ctx)
{
    const int loaded = load_image(ctx);
    return loaded == kLoadFailed ? 1 : 0;
}
