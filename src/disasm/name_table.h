#pragma once
// The constant table of instruction names: mnemonics, register names,
// condition names and the like, 88 rows in a fixed order. A group is named
// by its first row; the decoder adds an index computed from instruction
// bits. The order of the groups matters: an index past a group's own rows
// reads on into the following group (sx_names index 3 gives "ST").
#include <cstddef>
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

// A name of at most six characters, NUL-padded, with its length: the line
// writers copy the whole field and count on `size`.
struct ShortName {
    char text[7] = {};
    uint8_t size = 0;
};

template <size_t N>
constexpr ShortName short_name(const char (&text)[N])
{
    static_assert(N <= 7, "a short name has at most six characters");
    ShortName name;
    for (size_t i = 0; i + 1 < N; ++i) {
        name.text[i] = text[i];
    }
    name.size = static_cast<uint8_t>(N - 1);
    return name;
}

inline constexpr ShortName kNameRows[] = {
    // adc_names
    short_name("ADC"), short_name("SBC"), short_name("LD"), short_name("LDC"), short_name("ANC"),
    short_name("NAC"), short_name("ORC"), short_name("XRC"),
    short_name("AD"), short_name("SB"), short_name("ADB"), short_name("SBB"), short_name("AN"),
    short_name("NA"), short_name("OR"), short_name("XR"),
    // adbcm_names
    short_name("ADBCM"), short_name("SBBCM"), short_name("ADBM"), short_name("SBBM"),
    // index_adc_names
    short_name("ADC"), short_name("SBC"), short_name("AD"), short_name("SB"),
    // specific_numbers
    short_name("$31"), short_name("$30"), short_name("$0"),
    // specific_names
    short_name("$SX"), short_name("$SY"), short_name("$SZ"),
    // sx_names (index 3 reads the first row of st_names)
    short_name("SX"), short_name("SY"), short_name("SZ"),
    // st_names
    short_name("ST"), short_name("STI"), short_name("STD"), short_name("???"), short_name("LD"),
    short_name("LDI"), short_name("LDD"), short_name("???"),
    // condition_names
    short_name("Z"), short_name("NC"), short_name("LZ"), short_name("UZ"), short_name("NZ"),
    short_name("C"), short_name("NLZ"),
    // single_names
    short_name("NOP"), short_name("CLT"), short_name("FST"), short_name("SLW"), short_name("CANI"),
    short_name("RTNI"), short_name("OFF"), short_name("TRP"),
    // rod_names
    short_name("ROD"), short_name("ROU"), short_name("BID"), short_name("BIU"),
    // did_names
    short_name("DID"), short_name("DIU"), short_name("BYD"), short_name("BYU"),
    // pe_names
    short_name("PE"), short_name("PD"), short_name("IB"), short_name("UA"),
    // ia_names
    short_name("IA"), short_name("IE"), short_name("??"), short_name("TM"),
    // ix_names
    short_name("IX"), short_name("IY"), short_name("IZ"), short_name("US"),
    // ss_names
    short_name("SS"), short_name("KY"), short_name("KY"), short_name("KY"),
    // cmp_names
    short_name("CMP"), short_name("CMP?"), short_name("INV"), short_name("INV?"),
    // po_names
    short_name("PO"), short_name("PO?"), short_name("FL"), short_name("FL?"),
};

static_assert(sizeof(kNameRows) / sizeof(kNameRows[0]) == kNameTableRows);

// The row at group.first_row + index, in table order; "" past the last row.
inline const char* name_of(NameGroup group, unsigned index)
{
    const unsigned row = group.first_row + index;
    return row < kNameTableRows ? kNameRows[row].text : "";
}
