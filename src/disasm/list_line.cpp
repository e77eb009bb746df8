#include "disasm/list_line.h"

void clear_list_line(ListLine& line)
{
    line = ListLine{};
}
