/*
 * Sums up a trace as ranges of code, data and jump tables and writes them as listing lines.
 * code_map_of cuts the byte roles into runs and counts their bytes; append_code_map_text prints a
 * map in blocks and hands the text to a callback after each. code_map_text takes the same path
 * with a callback that does nothing, so the whole text stays in one string.
 */
#include "trace/code_map.h"

#include <algorithm>
#include <cstring>

#include "disasm/line_buffer.h"
#include "formats/number_text.h"
#include "formats/text_format.h"
#include "trace/role_runs.h"

namespace {

// The first and the later bytes of an instruction count as one kind, so that neighbouring
// instructions form a single range.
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
        const uint32_t end = kind == MapKind::Code ? end_of_code(roles, p + 1, size)
                                                   : end_of_role(roles, p + 1, size, roles[p]);
        // end is one past the run, hence end - 1. Bytes and addresses differ in the word-wide
        // area: 256 bytes there cover 128 addresses.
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
    std::string text;
    append_code_map_text(map, prefix, text, [](std::string&) {});
    return text;
}

void append_code_map_text(const CodeMap& map, const char* prefix, std::string& text,
                          const std::function<void(std::string&)>& moved)
{
    // A map can hold thousands of ranges, so its lines are put together
    // without printf.
    const auto line = [&](const std::string& body) {
        text += prefix;
        text += body;
        text += "\r\n";
    };
    line(" CODE MAP");
    // Each range line is written in place, in room made for the longest.
    constexpr size_t kLongestRange = sizeof "&H0000-&H0000 jump table\r\n" - 1;
    const size_t prefix_size = std::strlen(prefix);
    for (size_t first = 0; first < map.ranges.size(); first += kMapBlock) {
        const size_t count = std::min(kMapBlock, map.ranges.size() - first);
        // Taken anew for each block, since moved may have emptied text.
        const size_t written = text.size();
        // The longest line has 26 characters, so with a prefix of 2 a full block gets 128 * 28 =
        // 3584.
        text.resize(written + count * (prefix_size + kLongestRange));
        char* end = text.data() + written;
        for (size_t i = first; i < first + count; ++i) {
            const MapRange& range = map.ranges[i];
            std::memcpy(end, prefix, prefix_size);
            end = write_hex4(put_literal(end + prefix_size, "&H"), range.first);
            end = write_hex4(put_literal(end, "-&H"), range.last);
            // No ending may be longer than the jump table one, or the writes would run past the
            // room made above.
            switch (range.kind) {
            case MapKind::Code: end = put_literal(end, " code\r\n"); break;
            case MapKind::JumpTable: end = put_literal(end, " jump table\r\n"); break;
            case MapKind::Data: end = put_literal(end, " data\r\n"); break;
            }
        }
        // Cuts off what shorter lines left over, 6 characters for each code line.
        text.resize(static_cast<size_t>(end - text.data()));
        moved(text);
    }
    // The totals follow the last call of moved, so the caller still has to take them from text.
    line(format_text(" CODE BYTES      = %u", map.code_bytes));
    line(format_text(" DATA BYTES      = %u (JUMP TABLES %u)", map.data_bytes, map.table_bytes));
    line(format_text(" ENTRY POINTS    = %u", map.entry_points));
}
