// The code tracer over any image, entry points, jump tables and data
// areas, with what the run builds from its result: the data areas of what
// no path reached, the code map and the call graph.
#include "fuzz_support.h"
#include "trace/call_graph.h"
#include "trace/code_map.h"
#include "trace/code_trace.h"
#include "trace/data_plan.h"

namespace {

// Reads little-endian words from the front of the input while it lasts.
struct Reader {
    const uint8_t* data;
    size_t size;
    uint8_t byte() { return size > 0 ? (--size, *data++) : 0; }
    uint16_t word() { return static_cast<uint16_t>(byte() | byte() << 8); }
};

bool in_areas(const LabelStore& labels, uint16_t address)
{
    return !labels.areas.empty() && data_area_at(labels, address) != nullptr;
}

}  // namespace

// Input: start address, then a count byte and that many entries (mod 4),
// jump tables (mod 3, two words each) and data areas (mod 4: start, length
// and kind bytes), a word-wide area byte (and its end when odd); the rest
// is the image.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in{data, size};
    WorkImage image;
    image.start_address = in.word();
    TraceRequest request;
    for (unsigned n = in.byte() % 4; n > 0; --n) request.entries.push_back(in.word());
    for (unsigned n = in.byte() % 3; n > 0; --n) {
        const uint16_t first = in.word();
        request.jump_tables.push_back(JumpTable{first, in.word()});
    }
    LabelStore labels;
    for (unsigned n = in.byte() % 4; n > 0; --n) {
        const uint16_t start = in.word();
        const uint8_t length = in.byte();
        (void)add_data_area(labels, static_cast<DataAreaKind>(in.byte() % 4), start,
                            uint32_t{length} + 1, 0);
    }
    // A word-wide area ("/w") where the next byte is odd: it ends at the
    // word after it, or covers everything for 0xFF.
    const uint8_t words = in.byte();
    if (words & 1) {
        const uint8_t end = in.byte();
        request.options.word_area_end = end == 0xFF ? 0xFFFF : static_cast<uint16_t>(end + 1);
    }
    const size_t room = 65536u - image.start_address;
    image.bytes.assign(in.data, in.data + std::min(in.size, room));
    if (image.bytes.empty()) return 0;
    image.end_address = static_cast<uint16_t>(image.start_address + image.bytes.size() - 1);
    image.read_limit = static_cast<uint16_t>(image.bytes.size());
    if (request.options.word_area_end != 0) {
        // As the run sets them: the passes end past half the end address,
        // and a word-wide area that ends lower takes its bytes off the end.
        request.options.word_area_last = static_cast<uint16_t>(image.end_address >> 1);
        if (request.options.word_area_end != 0xFFFF) {
            image.end_address = static_cast<uint16_t>(image.end_address - request.options.word_area_end);
        }
    }

    const TraceResult result = trace_code(image, labels, request);
    FUZZ_CHECK(result.roles.size() == image.size());
    for (size_t i = 0; i < result.instructions.size(); ++i) {
        const TracedInstruction& instruction = result.instructions[i];
        FUZZ_CHECK(result.roles[instruction.offset] == ByteRole::InstructionStart);
        FUZZ_CHECK(result.layout.offset_of(instruction.address) == instruction.offset);
        FUZZ_CHECK(result.layout.address_of(instruction.offset) == instruction.address);
        FUZZ_CHECK(i == 0 || result.instructions[i - 1].offset < instruction.offset);
        for (unsigned k = 1; k < instruction.span; ++k) {
            FUZZ_CHECK(result.roles[instruction.offset + k] == ByteRole::Instruction);
        }
    }
    for (size_t i = 0; i < result.entry_points.size(); ++i) {
        FUZZ_CHECK(i == 0 || result.entry_points[i - 1] < result.entry_points[i]);
    }
    // No traced byte lies in a data area, and every later byte of an
    // instruction follows its start.
    for (uint32_t offset = 0; offset < image.size(); ++offset) {
        const ByteRole role = result.roles[offset];
        const uint16_t address = result.layout.address_of(offset);
        if (role == ByteRole::InstructionStart || role == ByteRole::Instruction) {
            FUZZ_CHECK(!in_areas(labels, address));
        }
        if (role == ByteRole::Instruction) {
            FUZZ_CHECK(offset > 0 && (result.roles[offset - 1] == ByteRole::Instruction ||
                                      result.roles[offset - 1] == ByteRole::InstructionStart));
        }
    }

    // The planned areas are ascending, start in no area held before and
    // cover the data that no area held.
    const std::vector<DataArea> areas = plan_data_areas(image, labels, result);
    // With a word-wide area the run writes the data itself.
    FUZZ_CHECK(request.options.word_area_end == 0 || areas.empty());
    uint32_t covered = 0;
    for (size_t i = 0; i < areas.size(); ++i) {
        const DataArea& area = areas[i];
        FUZZ_CHECK(area.length > 0);
        FUZZ_CHECK(i == 0 || uint32_t{areas[i - 1].start} + areas[i - 1].length <= area.start);
        FUZZ_CHECK(!in_areas(labels, area.start));
        covered += area.length;
    }
    uint32_t free_data = 0;
    for (uint32_t offset = 0; offset < image.size(); ++offset) {
        const ByteRole role = result.roles[offset];
        const uint16_t address = result.layout.address_of(offset);
        const bool own_table = role == ByteRole::JumpTable && !in_areas(labels, address);
        free_data += (role == ByteRole::Data && !in_areas(labels, address)) || own_table;
    }
    FUZZ_CHECK(request.options.word_area_end != 0 || covered == free_data);

    const CodeMap map = code_map_of(result);
    FUZZ_CHECK(map.code_bytes + map.data_bytes == image.size());
    FUZZ_CHECK(map.table_bytes <= map.data_bytes);
    FUZZ_CHECK(!code_map_text(map, ";").empty());
    const std::string dot =
        call_graph_dot(call_graph_of(image, result), [](uint16_t) { return std::string(); });
    FUZZ_CHECK(dot.rfind("digraph calls {\n", 0) == 0);
    return 0;
}
