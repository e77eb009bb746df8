/*
 * Asks fstat for device and inode; a negative descriptor or a failed call leaves known false.
 */
#include "app/file_identity.h"

#include <sys/stat.h>

FileIdentity identity_of_descriptor(int fd)
{
    FileIdentity identity;
    struct stat info {};
    if (fd >= 0 && fstat(fd, &info) == 0) {
        identity.known = true;
        identity.device = info.st_dev;
        identity.inode = info.st_ino;
    }
    return identity;
}
