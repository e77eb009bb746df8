#include "app/temp_files.h"

#include <algorithm>
#include <cerrno>
#include <unordered_map>
#include <vector>

#include "app/platform.h"

namespace {

// The one mutable global of the tool: the names of the temporary files now
// on disk. It changes only while the clean-up is held off. The stop
// handler reads the slots alone; an empty slot is free and is skipped.
// The index finds a name's slot, and the free slots are taken again
// first, so that listing and dropping a file take constant time however
// many are held (a run may hold one per picture).
struct TempList {
    std::vector<std::string> slots;
    std::unordered_map<std::string, size_t> slot_of;
    std::vector<size_t> free_slots;
};

TempList& listed_temps()
{
    static TempList list;
    return list;
}

void drop_from_list(const std::string& path)
{
    TempList& list = listed_temps();
    const auto found = list.slot_of.find(path);
    if (found == list.slot_of.end()) {
        return;
    }
    const size_t slot = found->second;
    list.slot_of.erase(found);
    list.slots[slot].clear();
    list.free_slots.push_back(slot);
}

// A slot that holds pattern; every allocation is made before the slot is
// filled, so the handler never sees a half-made name.
size_t take_slot(TempList& list, const std::string& pattern)
{
    list.free_slots.reserve(list.slots.size() + 1);
    if (list.free_slots.empty()) {
        list.slots.emplace_back();
        list.free_slots.push_back(list.slots.size() - 1);
    }
    const size_t slot = list.free_slots.back();
    std::string name = pattern;
    list.free_slots.pop_back();
    list.slots[slot].swap(name);
    return slot;
}

void release_slot(TempList& list, size_t slot)
{
    list.slots[slot].clear();
    list.free_slots.push_back(slot);
}

}  // namespace

int create_listed_temp(std::string& pattern)
{
    int fd = -1;
    with_cleanup_held([&] {
        // The entry is made before the file, so that nothing can fail between
        // the file's creation and its listing; the entry's name is filled in
        // by the creation itself.
        TempList& list = listed_temps();
        const size_t slot = take_slot(list, pattern);
        std::string& name = list.slots[slot];
        fd = create_unique_file(name);
        if (fd < 0) {
            const int saved_errno = errno;
            release_slot(list, slot);
            errno = saved_errno;
            return;
        }
        try {
            list.slot_of.emplace(name, slot);
        } catch (...) {
            close_descriptor(fd);
            remove_file(name);
            release_slot(list, slot);
            throw;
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
    for (const std::string& name : listed_temps().slots) {
        if (!name.empty()) {
            remove_file(name);
        }
    }
    errno = saved_errno;
}
