#pragma once
// The label list and the data-area list, with the run-wide values they
// share with the disassembly run. Both lists keep insertion order (the map
// list and every first-match rule depend on it) and index themselves on
// every change. Nothing here prints.
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/work_image.h"
#include "symbols/data_area_list.h"
#include "symbols/label_list.h"

enum class AutoLabelKind { Jump = 0, Call = 1, Data = 2 };

struct LabelStore {
    LabelList entries;
    DataAreaList areas;
    bool auto_labels_enabled = true;
    uint16_t pending_start = 0xFFFF;
    // Whether the run has shown the warning for a label refused for want of
    // room; it survives resets, as the warning is shown once per process.
    bool out_of_memory_warned = false;
};

// Empties both lists and resets pending_start, as a new load does.
void reset_label_store(LabelStore& store);

// ---- adding ----------------------------------------------------------------

struct [[nodiscard]] AutoLabelResult {
    // 0 added; 16 a label exists at the address; 21 refused (outside
    // image.start_address..image.end_address, generated labels off, or no room).
    uint16_t code = 0;
    // The refusal was for want of room: the caller warns about it.
    bool out_of_room = false;
};

// A reference to address of the given kind: moves pending_start (code
// references only) and makes the generated label, or turns an "LBL" name
// at the address into "MDL" for a call.
AutoLabelResult add_auto_label(LabelStore& store, const WorkImage& image, AutoLabelKind kind,
                               uint16_t address);
// 0 added; 16 the name exists; 21 no room (or a name longer than
// LabelName::kRoom characters, which no symbol file gives).
uint16_t add_symbol_label(LabelStore& store, std::string_view name, std::string_view comment,
                          uint16_t address);
uint16_t add_named_label(LabelStore& store, std::string_view name, uint16_t address);
// 0 added; 31 start lies inside an existing area; 30 no room.
uint16_t add_data_area(LabelStore& store, DataAreaKind kind, uint16_t start, uint32_t length,
                       uint16_t element_size);

// ---- looking up --------------------------------------------------------------

// The label shown at address (the first one there), marked used; null when none.
const LabelEntry* use_label_at(LabelStore& store, uint16_t address);
// The first label at address, marking nothing; null when none.
const LabelEntry* label_at(const LabelStore& store, uint16_t address);
// The first label of that name; null when none.
const LabelEntry* label_named(const LabelStore& store, std::string_view name);
// The comment shown with label's name: that of the first label of the same
// name (a generated name may repeat a name given to another address).
std::string_view shown_comment(const LabelStore& store, const LabelEntry& label);
// The first area containing address; null when none. Valid until an area is added.
const DataArea* data_area_at(const LabelStore& store, uint16_t address);

// The name of an address inside a data area, relative to the label at the
// area's start: that label (marked used), with text set to its name plus
// the offset; null (text untouched) when not in an area or no label there.
const LabelEntry* name_in_area(LabelStore& store, uint16_t address, std::string& text);

// "/m": offset of the first "MDL" label (list order) strictly inside the
// instruction (addresses a + 1 .. a + length - 1, not wrapping past 0xFFFF), or 0.
uint16_t inner_call_label_offset(const LabelStore& store, uint8_t length, uint16_t address);
