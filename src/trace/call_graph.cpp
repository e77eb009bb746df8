/*
 * Turns a finished trace into routines and the edges between them, and writes that graph as DOT
 * text. The builder first indexes the trace by image offset, then marks the routine starts, and
 * only then walks the routines one by one. That order matters: a walk stops at marked starts, so a
 * start marked late would be swallowed by an earlier routine. The trace must belong to the same
 * image, because offsets from one index arrays sized by the other.
 */
#include "trace/call_graph.h"

#include <algorithm>

#include "formats/text_format.h"

namespace {

constexpr int32_t kNone = -1;

class GraphBuilder {
public:
    GraphBuilder(const WorkImage& image, const TraceResult& result)
        : image_(image), result_(result), at_(image.size(), kNone), record_at_(image.size(), kNone),
          node_at_(image.size())
    {
        // The trace keeps records only for instructions that refer to an address or end their
        // path, so an offset can be a start in at_ and still have no record.
        for (size_t i = 0; i < result.instructions.size(); ++i) {
            record_at_[result.instructions[i].offset] = static_cast<int32_t>(i);
        }
        for (uint32_t offset = 0; offset < image.size(); ++offset) {
            if (result.roles[offset] == ByteRole::InstructionStart) {
                at_[offset] = static_cast<int32_t>(offset);
            }
        }
        seen_.assign(image.size(), kNone);
    }

    CallGraph build();

private:
    bool inside(uint16_t address) const { return result_.layout.offset_of(address) >= 0; }
    // Only for an address inside the image: the -1 for others would turn into a huge index.
    uint32_t offset_of(uint16_t address) const
    {
        return static_cast<uint32_t>(result_.layout.offset_of(address));
    }
    // The inside test has to come first, as it guards the offset lookup.
    bool is_node(uint16_t address) const { return inside(address) && node_at_[offset_of(address)]; }
    void add_node(uint16_t address);
    void walk_routine(uint16_t start, int32_t stamp);
    // The traced instruction that starts at offset: its record, or for one
    // that refers to nothing and goes on, what its bytes' roles tell.
    TracedInstruction instruction_at(int32_t offset) const;

    const WorkImage& image_;
    const TraceResult& result_;
    std::vector<int32_t> at_;         // per offset: itself where an instruction starts
    std::vector<int32_t> record_at_;  // per offset: the record of the instruction there
    std::vector<bool> node_at_;   // per offset: a routine starts there
    std::vector<int32_t> seen_;   // per offset: the routine that walked its instruction last
    // An address may repeat here, once per reference to it; build drops the repeats after sorting.
    std::vector<uint16_t> outside_nodes_;
    CallGraph graph_;
};

TracedInstruction GraphBuilder::instruction_at(int32_t offset) const
{
    const int32_t record = record_at_[static_cast<size_t>(offset)];
    if (record != kNone) {
        return result_.instructions[static_cast<size_t>(record)];
    }
    TracedInstruction plain;
    plain.offset = static_cast<uint16_t>(offset);
    plain.address = result_.layout.address_of(static_cast<uint32_t>(offset));
    plain.falls_through = true;
    // No span is stored for such an instruction, so it is counted from the roles: a start at
    // offset 16, Instruction at 17 and 18 and another start at 19 give end 19 and span 3.
    uint32_t end = static_cast<uint32_t>(offset) + 1;
    while (end < image_.size() && result_.roles[end] == ByteRole::Instruction) {
        ++end;
    }
    plain.span = static_cast<uint8_t>(end - static_cast<uint32_t>(offset));
    return plain;
}

void GraphBuilder::add_node(uint16_t address)
{
    if (inside(address)) {
        node_at_[offset_of(address)] = true;
    } else {
        outside_nodes_.push_back(address);
    }
}

// Every instruction the routine from start runs before another routine's
// first instruction; its calls and its jumps to a routine are edges.
void GraphBuilder::walk_routine(uint16_t start, int32_t stamp)
{
    std::vector<int32_t> work;
    // A node need not have a traced instruction, for instance a call target in a data area. The
    // work list then stays empty and the routine has no edges of its own.
    const int32_t first = at_[offset_of(start)];
    if (first != kNone) {
        seen_[static_cast<size_t>(first)] = stamp;
        work.push_back(first);
    }
    // Queues address as more of this routine, unless it is a node, the routine's own start
    // included. Stamping when queued, not when popped, keeps an instruction from being queued
    // twice where two branches meet. The stamp differs per routine, so code shared by two routines
    // is walked for both.
    const auto go_to = [&](uint16_t address) {
        if (!inside(address) || is_node(address)) {
            return;
        }
        const int32_t next = at_[offset_of(address)];
        if (next != kNone && seen_[static_cast<size_t>(next)] != stamp) {
            seen_[static_cast<size_t>(next)] = stamp;
            work.push_back(next);
        }
    };
    while (!work.empty()) {
        const TracedInstruction instruction = instruction_at(work.back());
        work.pop_back();
        for (unsigned i = 0; i < instruction.reference_count; ++i) {
            const Reference& reference = instruction.references[i];
            if (reference.kind == AutoLabelKind::Data) {
                continue;
            }
            const bool call = reference.kind == AutoLabelKind::Call;
            // A call leaves the routine wherever it points; a jump leaves it only for a node or an
            // address outside the image.
            const bool routine = call || !inside(reference.target) || is_node(reference.target);
            // A jump back to the routine's own start is a loop and gets no edge, while a call to
            // it is recursion and keeps one.
            if (routine && (call || reference.target != start)) {
                graph_.edges.push_back(GraphEdge{start, reference.target, call});
            } else if (!routine) {
                go_to(reference.target);
            }
        }
        // The next instruction by offset: span counts bytes, which in the
        // word-wide area are not addresses, and nothing follows the image's end.
        const uint32_t next = static_cast<uint32_t>(instruction.offset) + instruction.span;
        // Running on into another node's first instruction ends the walk there without an edge.
        if (instruction.falls_through && next < image_.size()) {
            go_to(result_.layout.address_of(next));
        }
    }
}

CallGraph GraphBuilder::build()
{
    for (const uint16_t entry : result_.entry_points) {
        add_node(entry);
    }
    for (const TracedInstruction& instruction : result_.instructions) {
        for (unsigned i = 0; i < instruction.reference_count; ++i) {
            const Reference& reference = instruction.references[i];
            // A jump inside the image makes no node, so its target stays part of the jumping
            // routine unless a call or an entry point names it too. A jump outside needs a node
            // for its edge to end on.
            if (reference.kind == AutoLabelKind::Call ||
                (reference.kind == AutoLabelKind::Jump && !inside(reference.target))) {
                add_node(reference.target);
            }
        }
    }
    for (uint32_t offset = 0; offset < image_.size(); ++offset) {
        if (node_at_[offset]) {
            const uint16_t address = result_.layout.address_of(offset);
            graph_.nodes.push_back(GraphNode{address, false});
            // The node count after the push is 1 for the first routine, 2 for the next, so each
            // walk has its own stamp and none equals the kNone that fills seen_.
            walk_routine(address, static_cast<int32_t>(graph_.nodes.size()));
        }
    }
    // These join after the walks, as they have no offset to walk from; the sort then puts them in
    // their place.
    for (const uint16_t address : outside_nodes_) {
        graph_.nodes.push_back(GraphNode{address, true});
    }
    std::sort(graph_.nodes.begin(), graph_.nodes.end(),
              [](const GraphNode& a, const GraphNode& b) { return a.address < b.address; });
    // An address is either inside or outside, so equal neighbours carry the same flag and it does
    // not matter which one stays.
    graph_.nodes.erase(std::unique(graph_.nodes.begin(), graph_.nodes.end(),
                                   [](const GraphNode& a, const GraphNode& b) {
                                       return a.address == b.address;
                                   }),
                       graph_.nodes.end());
    const auto key = [](const GraphEdge& e) { return (uint32_t{e.from} << 17) | (uint32_t{e.to} << 1) | e.call; };
    std::sort(graph_.edges.begin(), graph_.edges.end(),
              [&](const GraphEdge& a, const GraphEdge& b) { return key(a) < key(b); });
    graph_.edges.erase(std::unique(graph_.edges.begin(), graph_.edges.end(),
                                   [&](const GraphEdge& a, const GraphEdge& b) {
                                       return key(a) == key(b);
                                   }),
                       graph_.edges.end());
    // Moves the graph out of the builder, so build can serve only once.
    return std::move(graph_);
}

}  // namespace

CallGraph call_graph_of(const WorkImage& image, const TraceResult& result)
{
    return GraphBuilder(image, result).build();
}

std::string call_graph_dot(const CallGraph& graph,
                           const std::function<std::string(uint16_t)>& name_of)
{
    std::string text = "digraph calls {\n"
                       "    node [shape=box, fontname=\"monospace\"];\n";
    for (const GraphNode& node : graph.nodes) {
        const std::string name = name_of(node.address);
        // The doubled backslash leaves a backslash and an n in the DOT text, where Graphviz breaks
        // the label: MAIN at &H7000 shows its name above the address.
        const std::string label = name.empty() ? format_text("&H%04X", node.address)
                                               : format_text("%s\\n&H%04X", name.c_str(), node.address);
        // The identifier comes from the address, not the name, so two routines with the same name
        // stay two boxes.
        text += format_text("    n%04X [label=\"%s\"%s];\n", node.address, label.c_str(),
                            node.outside ? ", style=filled, color=grey, fillcolor=lightgrey" : "");
    }
    for (const GraphEdge& edge : graph.edges) {
        // Both ends must be spelled like the node identifiers, or Graphviz would add new boxes for
        // them.
        text += format_text("    n%04X -> n%04X%s;\n", edge.from, edge.to,
                            edge.call ? "" : " [style=dashed]");
    }
    text += "}\n";
    return text;
}
