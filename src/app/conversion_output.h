#pragma once
// Writing the loaded image in the form of the conversion switch.
#include "app/run_context.h"

// Renders ctx.image with the conversion's writer and commits it to
// ctx.output_name. The writer's warnings are printed as they arose, its
// completion message once the file is in place. False after the failure
// messages.
bool write_conversion(RunContext& ctx);
