// Every BASIC DATA file the tool writes reads back to its image and
// execute address, with no "/adr": the header line gives them.
#include <gtest/gtest.h>

#include <string>

#include "support/e2e_support.h"

namespace {

std::string bytes_of(size_t size)
{
    std::string image;
    for (size_t i = 0; i < size; ++i) image += static_cast<char>(i * 89 % 253);
    return image;
}

TEST(BasicDataRoundTrip, HeaderStandsInForTheAddresses)
{
    struct Case {
        size_t size;
        const char* start;
        const char* execute;  // empty: none
    };
    const Case cases[] = {
        {1, "0x7000", ""}, {8, "0x7000", "0x7004"}, {9, "0", ""}, {4096, "0x1000", "0x1800"},
        {65536, "0", "0x0100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        TempFolder folder;
        const std::string image = bytes_of(c.size);
        folder.write("p.dat", image);
        std::vector<std::string> args{"p.dat", "/adr", c.start};
        if (c.execute[0] != '\0') args.push_back(c.execute);
        args.push_back("/bas");
        ASSERT_EQ(folder.run(args).exit_status, 0);
        // Read back without "/adr" into PJ HEX, which shows the start; the
        // PBF header shows the execute address.
        ToolRun run = folder.run({"p.bas", "/b", "-o", "back.bin"});
        ASSERT_EQ(run.exit_status, 0) << run.console;
        EXPECT_EQ(folder.read("back.bin"), image);
        run = folder.run({"p.bas", "/p"});
        ASSERT_EQ(run.exit_status, 0) << run.console;
        std::vector<std::string> direct{"p.dat", "/adr", c.start};
        if (c.execute[0] != '\0') direct.push_back(c.execute);
        direct.insert(direct.end(), {"/p", "-o", "direct.pbf"});
        ASSERT_EQ(folder.run(direct).exit_status, 0);
        std::string direct_pbf = folder.read("direct.pbf");
        std::string back_pbf = folder.read("p.pbf");
        // The program name comes from the output's name: the same here.
        EXPECT_EQ(back_pbf.substr(back_pbf.find(',')), direct_pbf.substr(direct_pbf.find(',')));
    }
}

TEST(BasicDataRoundTrip, AddressValuesStillWin)
{
    TempFolder folder;
    folder.write("p.bas", "999 DATA P.EXE,&H7000,&H7001,&H7001\r\n1000 DATA 0102,3\r\n");
    ToolRun run = folder.run({"p.bas", "/adr", "0x2000", "/pj"});
    EXPECT_EQ(run.exit_status, 0) << run.console;
    EXPECT_EQ(folder.read("p.hex"), "2000 0102:03\r\n\x1A");
    // A first DATA line of another form is data, and needs "/adr".
    folder.write("q.bas", "10 DATA 0102,3\r\n");
    run = folder.run({"q.bas", "/pj"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.console,
              "HD61700 DISASSEMBLER FOR DOS Rev 0.30\nInput : q.bas \nAddress not defined.\n");
}

}  // namespace
