#pragma once
// The operand field of an assembler line split into its items, one item for
// each operand or address the decoder writes: registers, names, numbers and
// expressions, the parenthesised and indexed forms, ",JR target" and
// "DB value".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "symbols/labels.h"

enum class ItemForm : uint8_t {
    Plain,          // 5, $5, KY, LABEL+2
    Parenthesised,  // ($5), (1+2)
    Indexed,        // (IX+$5), (IZ-3)
    JrSuffix,       // JR target
    DataByte,       // DB &HAB
};

struct OperandItem {
    ItemForm form = ItemForm::Plain;
    bool index_z = false;      // Indexed: IZ rather than IX
    bool index_minus = false;  // Indexed: "-" rather than "+"
    std::string core;          // upper case, no blanks: inside the brackets, after "JR" or "DB"
    int register_number = -1;  // "$n" with n in decimal
    int named_register = -1;   // $SX, $SY, $SZ: 0, 1, 2
    // The core as an expression: its value when it is one; known is false
    // while a name in it is not (yet) defined.
    bool has_value = false;
    bool known = false;
    uint16_t value = 0;
    // A Parenthesised item read whole as an expression, "(1+2)".
    bool whole_has_value = false;
    bool whole_known = false;
    uint16_t whole_value = 0;
    std::vector<std::string> undefined;  // the names of the item that are not defined
};

// Splits text at the commas outside brackets and quotes; false for a
// bracket or quote left open, or an empty item.
bool split_items(std::string_view text, std::vector<std::string>& items);
// As split_items: null, or what is wrong (kStringNotClosed among others).
const char* split_items_or_why(std::string_view text, std::vector<std::string>& items);
inline constexpr const char* kStringNotClosed = "a string is not closed";

// One item's form and values, its names looked up in labels.
OperandItem read_item(std::string_view text, const LabelStore& labels);

// Text with every character constant ("A", "AB" or 'A') written as its
// decimal value, so that the expression evaluator sees numbers.
std::string with_character_values(std::string_view text);

// The value of an expression: 0 with value and known set, or the
// evaluator's error code; undefined_names, when given, gets the names
// that are not defined.
uint16_t evaluate_text(std::string_view text, const LabelStore& labels, uint16_t& value,
                       bool& known, std::vector<std::string>* undefined_names = nullptr);
