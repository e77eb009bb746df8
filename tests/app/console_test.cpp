/*
 * Queues console, warning and diagnostic lines in one report, then prints it to two streams and to
 * a single one, comparing the exact text.
 */
#include "app/console.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(PrintReport, EachLineGoesToItsStreamInOrder)
{
    Report report;
    // Console text brings its own newline; warnings and diagnostics are passed without one and
    // gain it when printed, along with the "hd61dis: " prefix.
    report_console(report, "%s\n", "01G2");
    report_warning(report, "%s: the %d bytes are not in it", "p.bmp", 7);
    // Queued after the warning, so printing all console lines first would fail the merged check.
    report_console(report, "Illigal data\n");
    report_diagnostic(report, "p.lst: %s", "No space left on device");
    std::ostringstream console;
    std::ostringstream diagnostics;
    print_report(console, diagnostics, report);
    EXPECT_EQ(console.str(), "01G2\nIlligal data\n");
    EXPECT_EQ(diagnostics.str(),
              "hd61dis: warning: p.bmp: the 7 bytes are not in it\n"
              "hd61dis: p.lst: No space left on device\n");

    // On one stream the lines keep the order in which they arose.
    std::ostringstream merged;
    // Second print of the same report: printing must leave its lines in place.
    print_report(merged, merged, report);
    EXPECT_EQ(merged.str(),
              "01G2\nhd61dis: warning: p.bmp: the 7 bytes are not in it\nIlligal data\n"
              "hd61dis: p.lst: No space left on device\n");
}

}  // namespace
