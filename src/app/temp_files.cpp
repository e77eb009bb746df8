#include "app/temp_files.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "app/platform.h"

namespace {

// The one mutable global of the tool: the names of the temporary files now
// on disk. It changes only while the clean-up is held off.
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

int create_listed_temp(std::string& pattern)
{
    int fd = -1;
    with_cleanup_held([&] {
        // The entry is made before the file, so that nothing can fail between
        // the file's creation and its listing; the entry's name is filled in
        // by the creation itself.
        std::vector<std::string>& names = listed_temps();
        names.push_back(pattern);
        std::string& name = names.back();
        fd = create_unique_file(name);
        if (fd < 0) {
            const int saved_errno = errno;
            names.pop_back();
            errno = saved_errno;
            return;
        }
        // Same length: the copy needs no memory.
        std::copy(name.begin(), name.end(), pattern.begin());
    });
    return fd;
}

void remove_listed_temp(const std::string& path)
{
    with_cleanup_held([&] {
        remove_file(path);
        drop_from_list(path);
    });
}

bool rename_listed_temp(const std::string& path, const std::string& target)
{
    bool renamed = false;
    with_cleanup_held([&] {
        renamed = replace_file(path, target);
        if (renamed) {
            drop_from_list(path);
        }
    });
    return renamed;
}

void remove_all_listed_temps()
{
    const int saved_errno = errno;
    for (const std::string& name : listed_temps()) {
        remove_file(name);
    }
    errno = saved_errno;
}
