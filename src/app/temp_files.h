#pragma once
// The temporary files of a run, kept in the one list that a signal handler
// may read: a run stopped by a signal removes them before it ends. Every
// change to the list happens with those signals blocked, so the handler
// never sees it half done.
#include <signal.h>

#include <string>

// Creates a unique file from pattern (ending in "XXXXXX", which is replaced)
// and lists it; the open descriptor, or -1 with errno set.
int create_listed_temp(std::string& pattern);

// Unlinks a listed file and drops it from the list.
void remove_listed_temp(const std::string& path);

// Renames a listed file to target and drops it from the list; false with
// errno set when the rename fails (the file then stays listed).
bool rename_listed_temp(const std::string& path, const std::string& target);

// Unlinks every listed file. Safe to call from a signal handler.
void remove_all_listed_temps();

// Blocks the signals that end a run with a clean-up while it lives.
class CleanupSignalsBlocked {
public:
    CleanupSignalsBlocked();
    ~CleanupSignalsBlocked();
    CleanupSignalsBlocked(const CleanupSignalsBlocked&) = delete;
    CleanupSignalsBlocked& operator=(const CleanupSignalsBlocked&) = delete;

private:
    sigset_t saved_;
};
