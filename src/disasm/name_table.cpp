#include "disasm/name_table.h"

namespace {

const char* const name_table[] = {
    // adc_names
    "ADC", "SBC", "LD", "LDC", "ANC", "NAC", "ORC", "XRC",
    "AD", "SB", "ADB", "SBB", "AN", "NA", "OR", "XR",
    // adbcm_names
    "ADBCM", "SBBCM", "ADBM", "SBBM",
    // index_adc_names
    "ADC", "SBC", "AD", "SB",
    // specific_numbers
    "$31", "$30", "$0",
    // specific_names
    "$SX", "$SY", "$SZ",
    // sx_names (index 3 reads the first row of st_names)
    "SX", "SY", "SZ",
    // st_names
    "ST", "STI", "STD", "???", "LD", "LDI", "LDD", "???",
    // condition_names
    "Z", "NC", "LZ", "UZ", "NZ", "C", "NLZ",
    // single_names
    "NOP", "CLT", "FST", "SLW", "CANI", "RTNI", "OFF", "TRP",
    // rod_names
    "ROD", "ROU", "BID", "BIU",
    // did_names
    "DID", "DIU", "BYD", "BYU",
    // pe_names
    "PE", "PD", "IB", "UA",
    // ia_names
    "IA", "IE", "??", "TM",
    // ix_names
    "IX", "IY", "IZ", "US",
    // ss_names
    "SS", "KY", "KY", "KY",
    // cmp_names
    "CMP", "CMP?", "INV", "INV?",
    // po_names
    "PO", "PO?", "FL", "FL?",
};

static_assert(sizeof(name_table) / sizeof(name_table[0]) == kNameTableRows);

}  // namespace

const char* name_of(NameGroup group, unsigned index)
{
    unsigned row = group.first_row + index;
    return row < kNameTableRows ? name_table[row] : "";
}
