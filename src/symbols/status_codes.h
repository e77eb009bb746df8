#pragma once
// Result codes shared by the label lists, the symbol file, the expression
// evaluator and the number parser; each has its message in the symbol file's
// error table.
#include <cstdint>

namespace status {
constexpr uint16_t kNormal = 0;
constexpr uint16_t kEndOfFile = 2;          // normal end of a file (line readers, symbol file)
constexpr uint16_t kLineTooLong = 5;
constexpr uint16_t kOperandTooLong = 6;
constexpr uint16_t kLabelTooLong = 7;
constexpr uint16_t kOrgNotEntry = 8;
constexpr uint16_t kIllegalOperand = 12;
constexpr uint16_t kLabelsKnown = 13;          // label status: every label met was known
constexpr uint16_t kLabelsUnknown = 14;        // label status: a label was not in the list
constexpr uint16_t kIllegalQuoteOrParen = 15;
constexpr uint16_t kLabelAlreadyDefined = 16;
constexpr uint16_t kLabelTypeMismatch = 17;
constexpr uint16_t kUndefinedLabel = 20;
constexpr uint16_t kCouldNotDefineLabel = 21;
constexpr uint16_t kOperationTypeMismatch = 22;
constexpr uint16_t kOperandRangeOver = 23;
constexpr uint16_t kCouldNotCalculate = 28;
constexpr uint16_t kIfEndifMismatch = 29;
constexpr uint16_t kCouldNotDefineArea = 30;
constexpr uint16_t kAreaAlreadyDefined = 31;
}  // namespace status
