#include "trace/code_map.h"

#include <cstring>

#include "disasm/line_buffer.h"
#include "formats/number_text.h"
#include "formats/text_format.h"

namespace {

MapKind kind_of(ByteRole role)
{
    switch (role) {
    case ByteRole::InstructionStart:
    case ByteRole::Instruction: return MapKind::Code;
    case ByteRole::JumpTable: return MapKind::JumpTable;
    case ByteRole::Data: break;
    }
    return MapKind::Data;
}


}  // namespace

CodeMap code_map_of(const TraceResult& result)
{
    CodeMap map;
    const uint32_t size = static_cast<uint32_t>(result.roles.size());
    const ByteRole* const roles = result.roles.data();
    for (uint32_t p = 0; p < size;) {
        const MapKind kind = kind_of(roles[p]);
        uint32_t end = p + 1;
        if (kind == MapKind::Code) {
            while (end < size && (roles[end] == ByteRole::Instruction ||
                                  roles[end] == ByteRole::InstructionStart)) {
                ++end;
            }
        } else {
            while (end < size && roles[end] == roles[p]) {
                ++end;
            }
        }
        map.ranges.push_back(
            MapRange{result.layout.address_of(p), result.layout.address_of(end - 1), kind});
        const uint32_t bytes = end - p;
        (kind == MapKind::Code ? map.code_bytes : map.data_bytes) += bytes;
        if (kind == MapKind::JumpTable) {
            map.table_bytes += bytes;
        }
        p = end;
    }
    map.entry_points = static_cast<uint32_t>(result.entry_points.size());
    return map;
}

std::string code_map_text(const CodeMap& map, const char* prefix)
{
    // A map can hold thousands of ranges, so its lines are put together
    // without printf.
    std::string text;
    text.reserve(32 * (map.ranges.size() + 4));
    const auto line = [&](const std::string& body) {
        text += prefix;
        text += body;
        text += "\r\n";
    };
    line(" CODE MAP");
    const size_t prefix_size = std::strlen(prefix);
    for (const MapRange& range : map.ranges) {
        char line[48];
        char* end = line;
        if (prefix_size < 8) {
            std::memcpy(end, prefix, prefix_size);
            end += prefix_size;
        } else {
            text += prefix;
        }
        end = write_hex4(put_literal(end, "&H"), range.first);
        end = write_hex4(put_literal(end, "-&H"), range.last);
        switch (range.kind) {
        case MapKind::Code: end = put_literal(end, " code\r\n"); break;
        case MapKind::JumpTable: end = put_literal(end, " jump table\r\n"); break;
        case MapKind::Data: end = put_literal(end, " data\r\n"); break;
        }
        text.append(line, static_cast<size_t>(end - line));
    }
    line(format_text(" CODE BYTES      = %u", map.code_bytes));
    line(format_text(" DATA BYTES      = %u (JUMP TABLES %u)", map.data_bytes, map.table_bytes));
    line(format_text(" ENTRY POINTS    = %u", map.entry_points));
    return text;
}
