#pragma once
// The label list and the data-area list, with the run-wide values they
// share with the disassembly run. Both lists keep insertion order (the map
// list and every first-match rule depend on it); lookups go through
// indexes that give the same answers as walking the list from its head.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "formats/work_image.h"

enum class AutoLabelKind { Jump = 0, Call = 1, Data = 2 };
enum class DataAreaKind : uint8_t { Bytes = 0, Words = 1, String = 2, Bits = 3 };

struct LabelEntry {
    uint16_t address = 0;
    bool used = false;
    std::string name;     // at most 8 characters
    std::string comment;  // at most 79 characters
};

struct DataArea {
    DataAreaKind kind = DataAreaKind::Bytes;  // other values render as Bytes
    uint16_t start = 0;
    uint32_t length = 0;  // up to 65536: an area may cover the whole address space
    uint16_t element_size = 0;
};

// The most labels a run holds; adding beyond it is refused like a failed
// allocation (code 21 and, for generated labels, the warning).
constexpr size_t kDefaultLabelCapacity = 1u << 20;
constexpr size_t kDefaultAreaCapacity = 1u << 20;

struct LabelStore {
    // Insertion order. A deque grows in small blocks without copying, so a
    // run with tens of thousands of labels never holds two copies of the list.
    std::deque<LabelEntry> entries;
    std::vector<DataArea> areas;      // insertion order

    // Indexes over the lists, brought up to date by the operations below.
    // Entries and areas appended to the vectors directly are indexed on the
    // next non-const lookup; const lookups walk the lists until then.
    std::vector<int32_t> first_label_at;   // 65536 slots once used: first entry at an address, -1 none
    std::vector<int32_t> next_label_at;    // per entry: the next entry at the same address, -1 none
    std::vector<int32_t> name_buckets;     // by hash of the name: first entry of the chain, -1 none
    std::vector<int32_t> next_in_bucket;   // per entry: the next entry of its chain (list order), -1 none
    size_t indexed_labels = 0;             // entries covered by the label indexes
    std::vector<int32_t> first_area_at;    // 65536 slots once used: first area containing an address
    std::vector<uint32_t> next_unclaimed;  // skip links over slots of first_area_at already set
    size_t indexed_areas = 0;              // areas covered by first_area_at

    uint32_t label_count = 0;  // labels added since the last reset
    bool auto_labels_enabled = true;
    uint16_t pending_start = 0xFFFF;
    bool out_of_memory_warned = false;  // survives resets: the warning is printed once per process
    size_t label_capacity = kDefaultLabelCapacity;
    size_t area_capacity = kDefaultAreaCapacity;
};

// Empties both lists and resets label_count and pending_start, as a new load does.
void reset_label_store(LabelStore& store);

// 0 added; 16 a label exists at the address; 21 refused (outside
// image.start_address..image.end_address, generated labels off, or no room;
// the first refusal for want of room prints the warning on console).
uint16_t add_auto_label(LabelStore& store, const WorkImage& image, std::ostream& console,
                        AutoLabelKind kind, uint16_t address);
// 0 added; 16 the name exists; 21 no room.
uint16_t add_symbol_label(LabelStore& store, const std::string& name, const std::string& comment,
                          uint16_t address);
uint16_t add_named_label(LabelStore& store, const std::string& name, uint16_t address);

// 0 found (the entry is marked used); 20 none at the address.
uint16_t label_name_at(LabelStore& store, uint16_t address, std::string& name);
// True when a label exists at the address; marks nothing.
bool label_exists_at(const LabelStore& store, uint16_t address);
// 0 found; 20 no such name.
uint16_t label_address_of(const LabelStore& store, const std::string& name, uint16_t& address);
uint16_t label_comment_of(const LabelStore& store, const std::string& name, std::string& comment);

// 0 added; 31 start lies inside an existing area; 30 no room.
uint16_t add_data_area(LabelStore& store, DataAreaKind kind, uint16_t start, uint32_t length,
                       uint16_t element_size);
// 0 found (area copied out); 1 none contains the address. An area whose last
// address is 0xFFFF contains it (the sum is taken wider than 16 bits).
uint16_t find_data_area(LabelStore& store, uint16_t address, DataArea& area);

// 0 named: text is the label at the area's start plus an offset, and comment
// receives that label's comment; 1 not in an area or no label at its start.
uint16_t name_in_data_area(LabelStore& store, uint16_t address, std::string& text,
                           std::string& comment);

// "/lo": after an instruction at address of length bytes. Unless this is the
// final pass and a label exists at address, the first labelled address
// inside the instruction (not wrapping past 0xFFFF) is reported as a jump
// target, which can move pending_start.
void note_inner_labels(LabelStore& store, const WorkImage& image, std::ostream& console,
                       bool final_pass, uint16_t address, uint16_t length);

// "/m": offset of the first "MDL" label (list order) strictly inside the
// instruction (addresses a + 1 .. a + length - 1, not wrapping past 0xFFFF), or 0.
uint16_t inner_call_label_offset(const LabelStore& store, uint8_t length, uint16_t address);
