#pragma once
// What the process needs before a run starts: the three standard
// descriptors held open, and the signal handling that keeps a stopped run
// from leaving temporary files behind.

// Opens /dev/null on any of descriptors 0-2 that is closed, so that no
// output file can be given one of them and receive console text.
void hold_standard_descriptors();

// Ignores SIGPIPE (a console that went away must not end a run halfway),
// and makes SIGINT, SIGTERM and SIGHUP remove the run's temporary files
// before they end the process as they normally would.
void install_signal_cleanup();
