#include "symbols/symbol_file.h"

uint16_t read_symbol_file(RunContext&)
{
    return 0;
}
