/*
 * Runs the command line once descriptors and stop cleanup are set up.
 */
#include <iostream>

#include "app/command_line.h"
#include "app/platform.h"

int main(int argc, char** argv) {
    hold_standard_descriptors();
    install_stop_cleanup();
    return run_command_line(argc, argv, std::cout, std::cerr);
}
