#include "formats/image_reader.h"

bool take_load_addresses(const ReaderOptions& options, ReadOutcome& outcome)
{
    const std::vector<uint16_t>& addresses = options.load_addresses;
    if (addresses.empty()) {
        report_console(outcome.report, "Address not defined.\n");
        return false;
    }
    outcome.image.start_address = addresses[0];
    if (addresses.size() > 1) {
        outcome.image.execute_address = addresses[1];
    }
    return true;
}
