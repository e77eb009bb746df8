#include "asm/forward_names.h"

#include <algorithm>

#include "asm/operand_items.h"
#include "symbols/error_messages.h"
#include "symbols/status_codes.h"

void ForwardNames::add_definition(const std::string& name, const std::string& expression,
                                  uint64_t line, std::vector<std::string> uses)
{
    const auto added = by_name_.emplace(name, definitions_.size());
    definitions_.push_back(
        Definition{&added.first->first, expression, line, std::move(uses), State::Open, 0});
}

void ForwardNames::fail(uint64_t line, std::string message)
{
    if (!failed_) {
        failed_ = true;
        failure_ = NameFailure{line, std::move(message)};
    }
}

std::vector<std::string> ForwardNames::undefined_names(std::string_view text) const
{
    std::vector<std::string> names;
    uint16_t value = 0;
    bool known = false;
    evaluate_text(text, labels_, value, known, &names);
    return names;
}

std::vector<size_t> ForwardNames::to_settle(const std::vector<std::string>& names) const
{
    std::vector<size_t> found;
    for (const std::string& name : names) {
        const auto at = by_name_.find(name);
        if (at == by_name_.end()) {
            continue;
        }
        if (may_settle(definitions_[at->second])) {
            found.push_back(at->second);
        }
    }
    return found;
}

bool ForwardNames::may_settle(const Definition& definition) const
{
    return definition.state == State::Open ||
           (definition.state == State::Waiting && definition.walk != walk_);
}

uint16_t ForwardNames::evaluate(std::string_view text, uint16_t& value, bool& known)
{
    while (true) {
        std::vector<std::string> names;
        const uint16_t code = evaluate_text(text, labels_, value, known, &names);
        if (code == status::kNormal && known) {
            return code;
        }
        // An error may have ended the text before its later names were met,
        // so the text is read again once the names found are settled.
        const std::vector<size_t> needed = to_settle(names);
        if (needed.empty() || failed_) {
            // An error that a name still undefined may have caused is no
            // error yet: the value is only not known.
            if (code != status::kNormal && !names.empty()) {
                known = false;
                return status::kNormal;
            }
            return code;
        }
        for (size_t index : needed) {
            settle(index);
        }
    }
}

// Depth first with a stack of its own, so that a chain of any length is
// settled without deep recursion. A frame is a definition with the
// definitions it was last found to need, and how many of them are done.
void ForwardNames::settle(size_t root)
{
    struct Frame {
        size_t index;
        std::vector<size_t> needs;
        size_t next = 0;
    };
    if (!may_settle(definitions_[root])) {
        return;  // settled meanwhile, as what another one needed
    }
    std::vector<Frame> stack;
    // A definition's first needs are the names its line was found to use,
    // which spares evaluating it once more before they are settled.
    const auto open = [this, &stack](size_t index) {
        Definition& definition = definitions_[index];
        definition.state = State::Resolving;
        stack.push_back(Frame{index, to_settle(definition.uses), 0});
        definition.uses = std::vector<std::string>();
    };
    open(root);
    while (!stack.empty() && !failed_) {
        Frame& top = stack.back();
        if (top.next < top.needs.size()) {
            const size_t index = top.needs[top.next++];
            if (may_settle(definitions_[index])) {
                open(index);
            }
            continue;
        }
        Definition& definition = definitions_[top.index];
        std::vector<std::string> names;
        uint16_t value = 0;
        bool known = false;
        const uint16_t code = evaluate_text(definition.expression, labels_, value, known, &names);
        if (code == status::kNormal && known) {
            const uint16_t added = add_symbol_label(labels_, *definition.name, "", value);
            if (added != status::kNormal) {
                fail(definition.line,
                     std::string(error_message_for(added)) + ": " + *definition.name);
            }
            definition.state = State::Settled;
            stack.pop_back();
            continue;
        }
        std::vector<size_t> needs = to_settle(names);
        if (!needs.empty()) {
            top.needs = std::move(needs);
            top.next = 0;
        } else if (code != status::kNormal && names.empty()) {
            fail(definition.line,
                 std::string(error_message_for(code)) + ": " + definition.expression);
        } else {
            definition.state = State::Waiting;
            definition.walk = walk_;
            stack.pop_back();
        }
    }
}

void ForwardNames::begin_walk()
{
    ++walk_;
    open_values_.clear();
    unplaced_.clear();
}

void ForwardNames::note_open_value(uint64_t line, const std::string& what,
                                   const std::string& expression)
{
    open_values_[line] = OpenValue{what, expression};
}

void ForwardNames::note_unplaced_label(const std::string& name, uint64_t line,
                                       uint64_t blocker_line)
{
    unplaced_[name] = UnplacedLabel{line, blocker_line};
}

bool ForwardNames::settle_all()
{
    ++walk_;
    for (size_t index = 0; index < definitions_.size() && !failed_; ++index) {
        settle(index);
    }
    if (failed_) {
        return false;
    }
    uint64_t first = UINT64_MAX;
    for (const Definition& definition : definitions_) {
        if (definition.state != State::Settled) {
            first = definition.line;
            break;
        }
    }
    for (const auto& [line, open] : open_values_) {
        first = std::min(first, line);
    }
    if (first == UINT64_MAX) {
        return true;
    }
    explain(first);
    return false;
}

std::vector<ForwardNames::Node> ForwardNames::needs_of(const Node& node)
{
    std::string_view expression;
    std::vector<Node> needs;
    if (node.is_value) {
        expression = open_values_[node.line].expression;
    } else if (const auto at = by_name_.find(node.name); at != by_name_.end()) {
        expression = definitions_[at->second].expression;
    } else if (const auto label = unplaced_.find(node.name); label != unplaced_.end()) {
        needs.push_back(Node{true, std::string(), label->second.blocker_line});
        return needs;
    }
    for (const std::string& name : undefined_names(expression)) {
        needs.push_back(Node{false, name, 0});
    }
    return needs;
}

bool ForwardNames::defined_anywhere(const Node& node) const
{
    return node.is_value || by_name_.count(node.name) != 0 || unplaced_.count(node.name) != 0;
}

void ForwardNames::place(Node& node) const
{
    if (node.is_value) {
        return;
    }
    if (const auto at = by_name_.find(node.name); at != by_name_.end()) {
        node.line = definitions_[at->second].line;
    } else if (const auto label = unplaced_.find(node.name); label != unplaced_.end()) {
        node.line = label->second.line;
    }
}

std::string ForwardNames::describe(const Node& node)
{
    if (node.is_value) {
        return open_values_[node.line].what;
    }
    if (const auto at = by_name_.find(node.name); at != by_name_.end()) {
        return node.name + ": EQU " + definitions_[at->second].expression;
    }
    return "the address of " + node.name;
}

// Follows what the first open line needs, through definitions, labels and
// the values their addresses wait for, until a name that is defined
// nowhere or a step met again on the way.
void ForwardNames::explain(uint64_t first_line)
{
    Node start{true, std::string(), first_line};
    if (open_values_.count(first_line) == 0) {
        for (const Definition& definition : definitions_) {
            if (definition.line == first_line && definition.state != State::Settled) {
                start = Node{false, *definition.name, first_line};
                break;
            }
        }
    }
    std::unordered_map<std::string, bool> on_path;  // false: explored, led nowhere
    std::vector<Step> path;
    on_path[start.key()] = true;
    path.push_back(Step{start, needs_of(start), 0});
    while (!path.empty()) {
        Step& top = path.back();
        if (top.next == top.needs.size()) {
            on_path[top.node.key()] = false;
            path.pop_back();
            continue;
        }
        Node need = top.needs[top.next++];
        if (!defined_anywhere(need)) {
            fail(top.node.line, "undefined name " + need.name);
            return;
        }
        place(need);
        const auto seen = on_path.find(need.key());
        if (seen == on_path.end()) {
            on_path[need.key()] = true;
            std::vector<Node> needs = needs_of(need);
            path.push_back(Step{std::move(need), std::move(needs), 0});
        } else if (seen->second) {
            fail_with_cycle(path, need);
            return;
        }
    }
    fail(first_line, "the value cannot be computed");
}

void ForwardNames::fail_with_cycle(const std::vector<Step>& path, const Node& again)
{
    size_t from = 0;
    while (path[from].node.key() != again.key()) {
        ++from;
    }
    std::string message = "a cycle of definitions, each needing the next:";
    for (size_t i = from; i < path.size(); ++i) {
        message += (i == from ? " line " : ", line ") + std::to_string(path[i].node.line) + " " +
                   describe(path[i].node);
    }
    fail(again.line, message + ", back to line " + std::to_string(again.line));
}
