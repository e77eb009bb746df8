#include "disasm/list_line.h"

// Field by field, so that the texts keep their storage for the next line.
void clear_list_line(ListLine& line)
{
    line.address = 0;
    line.byte_count = 0;
    for (uint8_t& byte : line.bytes) {
        byte = 0;
    }
    line.label.clear();
    line.mnemonic.clear();
    for (std::string& operand : line.operand) {
        operand.clear();
    }
    line.comment.clear();
}
