#pragma once
// The temporary files of a run, kept in the one list that a stop handler
// may read: a run stopped from outside removes them before it ends. Every
// change to the list happens with that clean-up held off, so the handler
// never sees it half done.
#include <string>

// Creates a unique file from pattern (ending in "XXXXXX", which is replaced)
// and lists it; the open descriptor, or -1 with errno set.
int create_listed_temp(std::string& pattern);

// Removes a listed file and drops it from the list.
void remove_listed_temp(const std::string& path);

// Moves a listed file over target and drops it from the list; false with
// errno set when that fails (the file then stays listed).
bool rename_listed_temp(const std::string& path, const std::string& target);

// Removes every listed file. Safe to call from a stop handler.
void remove_all_listed_temps();
