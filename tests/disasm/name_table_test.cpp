/*
 * Pins single rows of the name tables through name_of, where index 0 is the first name of a group.
 * The groups also have to keep their order, because some lookups run past the end of one group
 * into the next.
 */
#include "disasm/name_table.h"

#include <gtest/gtest.h>

#include <string>

TEST(NameTable, GroupsStartAtTheirFirstRow)
{
    EXPECT_STREQ(name_of(adc_names, 0), "ADC");
    EXPECT_STREQ(name_of(adc_names, 15), "XR");
    EXPECT_STREQ(name_of(adbcm_names, 3), "SBBM");
    EXPECT_STREQ(name_of(index_adc_names, 2), "AD");
    EXPECT_STREQ(name_of(specific_numbers, 0), "$31");
    EXPECT_STREQ(name_of(specific_names, 2), "$SZ");
    EXPECT_STREQ(name_of(st_names, 6), "LDD");
    EXPECT_STREQ(name_of(condition_names, 6), "NLZ");
    EXPECT_STREQ(name_of(single_names, 7), "TRP");
    EXPECT_STREQ(name_of(rod_names, 3), "BIU");
    EXPECT_STREQ(name_of(did_names, 0), "DID");
    EXPECT_STREQ(name_of(pe_names, 3), "UA");
    EXPECT_STREQ(name_of(ia_names, 2), "??");
    EXPECT_STREQ(name_of(ix_names, 3), "US");
    EXPECT_STREQ(name_of(cmp_names, 3), "INV?");
    EXPECT_STREQ(name_of(po_names, 3), "FL?");
}

TEST(NameTable, IndexPastAGroupReadsTheNextGroup)
{
    EXPECT_STREQ(name_of(sx_names, 3), "ST");
    // Indexes 1 to 3 must all give KY, so the rows after SS repeat that name.
    EXPECT_STREQ(name_of(ss_names, 1), "KY");
    EXPECT_STREQ(name_of(ss_names, 2), "KY");
    EXPECT_STREQ(name_of(ss_names, 3), "KY");
    EXPECT_STREQ(name_of(po_names, 4), "");  // past the last row
}
