#pragma once
// The names of a source that are used before their lines. An EQU whose
// value needs names not defined yet is kept as a definition and settled on
// demand: the definitions it needs first, in dependency order, so that each
// is evaluated a fixed number of times however the lines are ordered. An
// ORG or DS value that waits for a label placed after it is noted, and so
// is each label whose address waits for such a value; when nothing more
// can be settled, the first of them in line order is explained: the name
// that is defined nowhere, or the cycle of lines that need each other.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "symbols/labels.h"

struct NameFailure {
    uint64_t line = 0;  // the line to name; 0 for none
    std::string message;
};

class ForwardNames {
public:
    explicit ForwardNames(LabelStore& labels) : labels_(labels) {}

    // An EQU of name on line, whose expression uses names not yet
    // defined: uses, as the evaluator found them.
    void add_definition(const std::string& name, const std::string& expression, uint64_t line,
                        std::vector<std::string> uses);

    // The value of text, after settling the definitions it uses: the
    // evaluator's code, with value and known set. known is false while a
    // name in it stays undefined, also when the evaluation failed with a
    // name undefined (10/N with N not known yet). A failure while settling
    // ends with failed() true.
    uint16_t evaluate(std::string_view text, uint16_t& value, bool& known);

    // A new walk over the lines: the notes of the last one are dropped, and
    // definitions that waited for labels are tried again.
    void begin_walk();
    // what (as "ORG X" or "DS N") on line waits for a name; the address
    // after it is not known.
    void note_open_value(uint64_t line, const std::string& what, const std::string& expression);
    // The label name on line has no address, as that of its line waits for
    // the value on blocker_line.
    void note_unplaced_label(const std::string& name, uint64_t line, uint64_t blocker_line);
    bool has_open_values() const { return !open_values_.empty(); }

    // Settles every definition that can be; false, with failure() set, when
    // a definition or an open value is left.
    bool settle_all();

    bool failed() const { return failed_; }
    const NameFailure& failure() const { return failure_; }

private:
    enum class State : uint8_t { Open, Resolving, Settled, Waiting };
    struct Definition {
        const std::string* name = nullptr;  // the key in by_name_
        std::string expression;
        uint64_t line = 0;
        std::vector<std::string> uses;  // until it is first settled
        State state = State::Open;
        uint32_t walk = 0;  // the walk in which it was found Waiting
    };
    struct OpenValue {
        std::string what;
        std::string expression;
    };
    struct UnplacedLabel {
        uint64_t line = 0;
        uint64_t blocker_line = 0;
    };

    // A step of the search that explains a failure: a definition or a
    // label by name, or the ORG or DS value of a line.
    struct Node {
        bool is_value = false;
        std::string name;
        uint64_t line = 0;
        // Names never begin with '#', so a value's key is told from any name.
        std::string key() const
        {
            if (!is_value) {
                return name;
            }
            std::string text(1, '#');
            text += std::to_string(line);
            return text;
        }
    };
    struct Step {
        Node node;
        std::vector<Node> needs;
        size_t next = 0;
    };

    void fail(uint64_t line, std::string message);
    std::vector<std::string> undefined_names(std::string_view text) const;
    // Open, or found Waiting in an earlier walk: worth trying now.
    bool may_settle(const Definition& definition) const;
    // Definitions among names that may still be settled: not tried in this walk.
    std::vector<size_t> to_settle(const std::vector<std::string>& names) const;
    void settle(size_t root);
    void finish(std::vector<size_t>& stack);
    void explain(uint64_t first_line);
    std::vector<Node> needs_of(const Node& node);
    bool defined_anywhere(const Node& node) const;
    void place(Node& node) const;  // sets the line of a node by name
    std::string describe(const Node& node);
    // The cycle on path that begins at again, which has just been met again.
    void fail_with_cycle(const std::vector<Step>& path, const Node& again);

    LabelStore& labels_;
    std::deque<Definition> definitions_;  // in line order; a deque, as tens of thousands may come
    std::unordered_map<std::string, size_t> by_name_;
    std::unordered_map<uint64_t, OpenValue> open_values_;
    std::unordered_map<std::string, UnplacedLabel> unplaced_;
    uint32_t walk_ = 0;
    bool failed_ = false;
    NameFailure failure_;
};
