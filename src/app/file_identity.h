#pragma once
// Which file a name leads to (device and inode, or on Windows volume and
// file index), to keep a run from writing over its own source.
#include <cstdint>

struct FileIdentity {
    bool known = false;
    uint64_t device = 0;
    uint64_t inode = 0;
};

// The identity of an open file; unknown when it cannot be found. Each
// platform file (app/platform_*.cpp) has its own.
FileIdentity identity_of_descriptor(int fd);
