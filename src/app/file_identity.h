#pragma once
// Which file a name leads to (device and inode), to keep a run from
// writing over its own source.
#include <sys/types.h>

struct FileIdentity {
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
};

// The identity of an open file; unknown when it cannot be found.
FileIdentity identity_of_descriptor(int fd);
