#pragma once
// The constant table of instruction names: mnemonics, register names,
// condition names and the like, 88 rows in a fixed order. A group is named
// by its first row; the decoder adds an index computed from instruction
// bits. The order of the groups matters: an index past a group's own rows
// reads on into the following group (sx_names index 3 gives "ST").
#include <cstdint>

constexpr unsigned kNameTableRows = 88;

struct NameGroup {
    uint8_t first_row;
    uint8_t rows;  // the group's own rows
};

constexpr NameGroup adc_names{0, 16};
constexpr NameGroup adbcm_names{16, 4};
constexpr NameGroup index_adc_names{20, 4};
constexpr NameGroup specific_numbers{24, 3};
constexpr NameGroup specific_names{27, 3};
constexpr NameGroup sx_names{30, 3};
constexpr NameGroup st_names{33, 8};
constexpr NameGroup condition_names{41, 7};
constexpr NameGroup single_names{48, 8};
constexpr NameGroup rod_names{56, 4};
constexpr NameGroup did_names{60, 4};
constexpr NameGroup pe_names{64, 4};
constexpr NameGroup ia_names{68, 4};
constexpr NameGroup ix_names{72, 4};
constexpr NameGroup ss_names{76, 4};
constexpr NameGroup cmp_names{80, 4};
constexpr NameGroup po_names{84, 4};

// The row at group.first_row + index, in table order; "" past the last row.
const char* name_of(NameGroup group, unsigned index);
