#include "app/command_line.h"

int run_command_line(int, const char* const*, std::ostream&) {
    return 1;
}
