// The older forms of the label operations, each a thin layer over its
// successor in labels.cpp, kept until their callers have moved.
#include "symbols/labels.h"
#include "symbols/status_codes.h"

uint16_t label_name_at(LabelStore& store, uint16_t address, std::string& name)
{
    const LabelEntry* label = use_label_at(store, address);
    if (label == nullptr) {
        return status::kUndefinedLabel;
    }
    name = label->name;
    return status::kNormal;
}

bool label_exists_at(const LabelStore& store, uint16_t address)
{
    return label_at(store, address) != nullptr;
}

uint16_t label_address_of(const LabelStore& store, const std::string& name, uint16_t& address)
{
    const LabelEntry* label = label_named(store, name);
    if (label == nullptr) {
        return status::kUndefinedLabel;
    }
    address = label->address;
    return status::kNormal;
}

uint16_t label_comment_of(const LabelStore& store, const std::string& name, std::string& comment)
{
    const LabelEntry* label = label_named(store, name);
    if (label == nullptr) {
        return status::kUndefinedLabel;
    }
    comment = label->comment;
    return status::kNormal;
}

uint16_t find_data_area(LabelStore& store, uint16_t address, DataArea& area)
{
    const DataArea* found = data_area_at(store, address);
    if (found == nullptr) {
        return 1;
    }
    area = *found;
    return status::kNormal;
}

uint16_t name_in_data_area(LabelStore& store, uint16_t address, std::string& text,
                           std::string& comment)
{
    const LabelEntry* label = name_in_area(store, address, text);
    if (label == nullptr) {
        return 1;
    }
    comment = shown_comment(store, *label);
    return status::kNormal;
}

// No label is made here, so nothing is ever printed.
