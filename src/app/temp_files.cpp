#include "app/temp_files.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

// The one mutable global of the tool: the names of the temporary files now
// on disk. It changes only while the clean-up signals are blocked.
std::vector<std::string>& listed_temps()
{
    static std::vector<std::string> names;
    return names;
}

void drop_from_list(const std::string& path)
{
    std::vector<std::string>& names = listed_temps();
    const auto found = std::find(names.begin(), names.end(), path);
    if (found != names.end()) {
        names.erase(found);
    }
}

}  // namespace

CleanupSignalsBlocked::CleanupSignalsBlocked()
{
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGTERM);
    sigaddset(&blocked, SIGHUP);
    sigprocmask(SIG_BLOCK, &blocked, &saved_);
}

CleanupSignalsBlocked::~CleanupSignalsBlocked()
{
    sigprocmask(SIG_SETMASK, &saved_, nullptr);
}

int create_listed_temp(std::string& pattern)
{
    CleanupSignalsBlocked blocked;
    // The entry is made before the file, so that nothing can fail between
    // the file's creation and its listing; mkstemp fills in the entry itself.
    std::vector<std::string>& names = listed_temps();
    names.push_back(pattern);
    std::string& name = names.back();
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        const int saved_errno = errno;
        names.pop_back();
        errno = saved_errno;
        return fd;
    }
    // Same length: the copy needs no memory.
    std::copy(name.begin(), name.end(), pattern.begin());
    return fd;
}

void remove_listed_temp(const std::string& path)
{
    CleanupSignalsBlocked blocked;
    unlink(path.c_str());
    drop_from_list(path);
}

bool rename_listed_temp(const std::string& path, const std::string& target)
{
    CleanupSignalsBlocked blocked;
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        return false;
    }
    drop_from_list(path);
    return true;
}

void remove_all_listed_temps()
{
    const int saved_errno = errno;
    for (const std::string& name : listed_temps()) {
        unlink(name.c_str());
    }
    errno = saved_errno;
}
