#pragma once
// The call graph of a traced program. A node is a routine: an entry point
// or a call target. A routine's code is what runs from its first
// instruction without entering another node's first instruction. An edge
// goes from a routine to every routine that its code calls (solid) or
// jumps to the first instruction of (dashed). Targets outside the image
// are nodes of their own, drawn grey.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/work_image.h"
#include "trace/code_trace.h"

struct GraphNode {
    uint16_t address = 0;
    bool outside = false;  // a target outside the image (a ROM routine)
};

struct GraphEdge {
    uint16_t from = 0;
    uint16_t to = 0;
    bool call = false;  // else a jump
};

struct CallGraph {
    std::vector<GraphNode> nodes;  // ascending by address
    std::vector<GraphEdge> edges;  // each once, ascending by from, to, jumps first
};

CallGraph call_graph_of(const WorkImage& image, const TraceResult& result);

// The graph as Graphviz DOT text, each line ending in "\n". name_of gives
// the label name of an address, or an empty text where there is none.
std::string call_graph_dot(const CallGraph& graph,
                           const std::function<std::string(uint16_t)>& name_of);
