/*
 * Runs verify_source on short sources against a two-byte image. It passes only when the assembled
 * bytes and the START address both agree with the image; otherwise it returns false and explains
 * why in the diagnostics. A length mismatch also brings advice to use --exact, unless that option
 * is already set.
 */
#include "app/source_verification.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Two RTN at 0x7000, executed from 0x7001.
class SourceVerification : public ::testing::Test {
protected:
    void SetUp() override
    {
        ctx_.output_name = "p.s";
        ctx_.image.start_address = 0x7000;
        // The end address is inclusive: 0x7000 + 2 bytes - 1.
        ctx_.image.end_address = 0x7001;
        ctx_.image.execute_address = 0x7001;
        ctx_.image.bytes = {0xF7, 0xF7};
    }

    std::ostringstream console_;
    std::ostringstream diagnostics_;
    RunContext ctx_{console_, diagnostics_};
};

TEST_F(SourceVerification, TheExecuteAddressCountsAsTheBytesDo)
{
    size_t bytes = 0;
    // RTN is one byte, so L falls at 0x7000 + 1 = 0x7001, as the image wants. Moving L to the
    // first RTN keeps both bytes but gives 0x7000.
    EXPECT_TRUE(verify_source(ctx_, "ORG &H7000\r\nSTART L\r\nRTN\r\nL: RTN\r\n", bytes));
    EXPECT_EQ(bytes, 2u);
    EXPECT_EQ(console_.str(), "");
    // The same bytes, started from the first.
    EXPECT_FALSE(verify_source(ctx_, "ORG &H7000\r\nSTART L\r\nL: RTN\r\nRTN\r\n", bytes));
    EXPECT_EQ(console_.str(), "Verify failed: the execute address differs.\n");
    EXPECT_EQ(diagnostics_.str(),
              "hd61dis: p.s: START gives the execute address &H7000, the image's is &H7001\n");
}

TEST_F(SourceVerification, AShortSourceNamesItsLength)
{
    size_t bytes = 0;
    EXPECT_FALSE(verify_source(ctx_, "ORG &H7000\r\nSTART L\r\nL: RTN\r\n", bytes));
    EXPECT_EQ(diagnostics_.str(), "hd61dis: p.s: assembles to 1 bytes, the image holds 2\n"
                                  "hd61dis: p.s: --exact writes a source that assembles to the "
                                  "image's own bytes\n");
}

TEST_F(SourceVerification, AnExactSourceGetsNoAdviceToBeExact)
{
    ctx_.options.exact = true;
    size_t bytes = 0;
    EXPECT_FALSE(verify_source(ctx_, "ORG &H7000\r\nSTART L\r\nL: RTN\r\n", bytes));
    EXPECT_EQ(diagnostics_.str(), "hd61dis: p.s: assembles to 1 bytes, the image holds 2\n");
}

}  // namespace
