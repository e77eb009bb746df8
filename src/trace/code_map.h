#pragma once
// The code map of a traced image: its ranges of code, data and jump
// tables in address order, and the totals, as the lines that close a
// traced listing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "trace/code_trace.h"

enum class MapKind : uint8_t { Code, Data, JumpTable };

struct MapRange {
    uint16_t first = 0;
    uint16_t last = 0;
    MapKind kind = MapKind::Code;
};

struct CodeMap {
    std::vector<MapRange> ranges;
    uint32_t code_bytes = 0;
    uint32_t data_bytes = 0;   // jump tables and symbol-file areas included
    uint32_t table_bytes = 0;  // of them in jump tables
    uint32_t entry_points = 0;
};

CodeMap code_map_of(const TraceResult& result);

// The map as text: a title, one line per range ("&H7000-&H70FF code"),
// then the totals, each line after prefix and ending in CR LF.
std::string code_map_text(const CodeMap& map, const char* prefix);

// The same lines appended to text, a block of at most kMapBlock range
// lines at a time; after each block, moved(text) may take the text away
// (to a file), so that a long map is never held whole.
constexpr size_t kMapBlock = 128;
void append_code_map_text(const CodeMap& map, const char* prefix, std::string& text,
                          const std::function<void(std::string&)>& moved);
