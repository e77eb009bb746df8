/*
 * Finds the table entry whose lower or upper spelling equals the argument exactly; the pointer
 * returned stays valid for the whole run.
 */
#include "app/switch_table.h"

const SwitchEntry* find_switch(const std::string& argument)
{
    for (const auto& entry : kSwitches) {
        if (argument == entry.lower || argument == entry.upper) {
            return &entry;
        }
    }
    return nullptr;
}
