// What the run is given of a trace: the data areas that show the bytes no
// path reached, the code map and the call graph.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/image_fixture.h"
#include "trace/call_graph.h"
#include "trace/code_map.h"
#include "trace/data_plan.h"

namespace {

constexpr uint16_t kOrigin = 0x1000;

std::vector<uint8_t> with_text(std::vector<uint8_t> bytes, const std::string& text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// "kind start length" per area, for compact expectations.
std::vector<std::string> described(const std::vector<DataArea>& areas)
{
    std::vector<std::string> out;
    for (const DataArea& area : areas) {
        const char* kinds[] = {"bytes", "words", "string", "bits"};
        out.push_back(std::string(kinds[static_cast<int>(area.kind)]) + " " +
                      std::to_string(area.start - kOrigin) + " " + std::to_string(area.length));
    }
    return out;
}

std::vector<std::string> plan(const std::vector<uint8_t>& bytes, LabelStore labels = LabelStore{},
                              std::vector<JumpTable> tables = {})
{
    const WorkImage image = image_of(kOrigin, bytes);
    TraceRequest request;
    request.entries = {kOrigin};
    request.jump_tables = std::move(tables);
    const TraceResult result = trace_code(image, labels, request);
    return described(plan_data_areas(image, labels, result));
}

TEST(DataPlan, PrintableRunsOfFourOrMoreAreStringsAndTheRestBytes)
{
    // Each image starts with RTN, so that all after it is data.
    const std::vector<uint8_t> rtn = {0xF7};
    EXPECT_EQ(plan(with_text(rtn, "HELLO")), std::vector<std::string>{"string 1 5"});
    EXPECT_EQ(plan(with_text(rtn, "HEL")), std::vector<std::string>{"bytes 1 3"});
    EXPECT_EQ(plan(with_text(with_text(rtn, "\x01\x02"), "ABCD\x03")),
              (std::vector<std::string>{"bytes 1 2", "string 3 4", "bytes 7 1"}));
    // A double quote or a byte above 0x7E breaks a run.
    EXPECT_EQ(plan(with_text(rtn, "AB\"CDEF\xA0GHIJ")),
              (std::vector<std::string>{"bytes 1 3", "string 4 4", "bytes 8 1", "string 9 4"}));
}

TEST(DataPlan, ALabelCutsAStringAndAPieceShorterThanFourIsBytes)
{
    LabelStore labels;
    ASSERT_EQ(add_symbol_label(labels, "MID", "", kOrigin + 6), 0);
    // "ABCDEFG" at 1..7 with a label at 6: "ABCDE" and then "FG" as bytes.
    EXPECT_EQ(plan(with_text({0xF7}, "ABCDEFG"), std::move(labels)),
              (std::vector<std::string>{"string 1 5", "bytes 6 2"}));
    // A label at 3: "AB" as bytes, "CDEFG" a string.
    LabelStore early;
    ASSERT_EQ(add_symbol_label(early, "MID", "", kOrigin + 3), 0);
    EXPECT_EQ(plan(with_text({0xF7}, "ABCDEFG"), std::move(early)),
              (std::vector<std::string>{"bytes 1 2", "string 3 5"}));
    // A data reference of traced code makes a label too: LDW $1,&H1007.
    EXPECT_EQ(plan(with_text({0xD1, 0x01, 0x07, 0x10, 0xF7}, "ABCDEFG")),
              (std::vector<std::string>{"bytes 5 2", "string 7 5"}));
}

TEST(DataPlan, SymbolFileAreasStayAndJumpTablesAreWords)
{
    LabelStore labels;
    ASSERT_EQ(add_data_area(labels, DataAreaKind::Bits, kOrigin + 2, 2, 8), 0);
    EXPECT_EQ(plan({0xF7, 0x01, 0x02, 0x03, 0x04, 0x05}, std::move(labels)),
              (std::vector<std::string>{"bytes 1 1", "bytes 4 2"}));
    EXPECT_EQ(plan({0xDF, 0x01, 0x04, 0x10, 0xF7, 0x09}, LabelStore{}, {JumpTable{0x1002, 0x1003}}),
              (std::vector<std::string>{"words 2 2", "bytes 5 1"}));
}

TEST(CodeMap, RangesAndTotalsCoverTheImage)
{
    // 1000: JP ($1); 1002: a table naming 1005; 1004: data; 1005: RTN.
    const WorkImage image = image_of(kOrigin, {0xDF, 0x01, 0x05, 0x10, 0x41, 0xF7});
    LabelStore labels;
    TraceRequest request;
    request.entries = {kOrigin};
    request.jump_tables = {JumpTable{0x1002, 0x1003}};
    const TraceResult result = trace_code(image, labels, request);
    EXPECT_EQ(code_map_text(code_map_of(result), ";"),
              ("; CODE MAP\r\n"
               ";&H1000-&H1001 code\r\n"
               ";&H1002-&H1003 jump table\r\n"
               ";&H1004-&H1004 data\r\n"
               ";&H1005-&H1005 code\r\n"
               "; CODE BYTES      = 3\r\n"
               "; DATA BYTES      = 3 (JUMP TABLES 2)\r\n"
               "; ENTRY POINTS    = 2\r\n"));
}

std::string graph_of(const std::vector<uint8_t>& bytes, std::vector<uint16_t> entries)
{
    const WorkImage image = image_of(kOrigin, bytes);
    LabelStore labels;
    TraceRequest request;
    request.entries = std::move(entries);
    const TraceResult result = trace_code(image, labels, request);
    return call_graph_dot(call_graph_of(image, result), [](uint16_t address) {
        return address == kOrigin ? std::string("MAIN") : std::string();
    });
}

TEST(CallGraph, RoutinesCallsAndJumpsBetweenThem)
{
    // MAIN (1000): CAL 100E twice; CAL Z,&HF000 (outside); JR NZ,MAIN (within
    // itself); JP 100E. 100E: JP 1012 (within itself); 1011: data; 1012: RTN.
    const std::vector<uint8_t> bytes = {0x77, 0x0E, 0x10, 0x77, 0x0E, 0x10, 0x70,
                                        0x00, 0xF0, 0xB4, 0x8A, 0x37, 0x0E, 0x10,
                                        0x37, 0x12, 0x10, 0xF8, 0xF7};
    EXPECT_EQ(graph_of(bytes, {kOrigin}),
              "digraph calls {\n"
              "    node [shape=box, fontname=\"monospace\"];\n"
              "    n1000 [label=\"MAIN\\n&H1000\"];\n"
              "    n100E [label=\"&H100E\"];\n"
              "    nF000 [label=\"&HF000\", style=filled, color=grey, fillcolor=lightgrey];\n"
              "    n1000 -> n100E [style=dashed];\n"
              "    n1000 -> n100E;\n"
              "    n1000 -> nF000;\n"
              "}\n");
}

TEST(CallGraph, ARoutineEndsWhereAnotherBegins)
{
    // 1000 (entry) falls into 1001, which 1003 calls: 1000 draws no edge to
    // it, and 1001's call of itself is its own edge.
    const std::vector<uint8_t> bytes = {0xF8, 0xF8, 0xF8, 0x77, 0x01, 0x10, 0xF7};
    const std::string dot = graph_of(bytes, {kOrigin});
    EXPECT_NE(dot.find("    n1001 -> n1001;\n"), std::string::npos) << dot;
    EXPECT_EQ(dot.find("n1000 ->"), std::string::npos) << dot;
}

}  // namespace
