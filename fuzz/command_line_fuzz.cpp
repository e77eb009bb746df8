// The switch parsing over any argument list (one argument per input line),
// without running anything.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> arguments{"hd61dis"};
    std::string current;
    for (size_t i = 0; i < size && arguments.size() < 16; ++i) {
        if (data[i] == '\n') {
            arguments.push_back(current);
            current.clear();
        } else if (data[i] != '\0') {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty()) {
        arguments.push_back(current);
    }
    std::vector<const char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    std::ostringstream console;
    std::ostringstream diagnostics;
    RunOptions options;
    const CommandLineOutcome outcome = read_command_line(static_cast<int>(argv.size()), argv.data(),
                                                         console, diagnostics, options);
    // A refused line says so on the console and names the argument and the
    // rule on the diagnostics stream.
    if (outcome == CommandLineOutcome::Refused) {
        FUZZ_CHECK(!console.str().empty());
        FUZZ_CHECK(diagnostics.str().rfind("hd61dis: ", 0) == 0);
        return 0;
    }
    FUZZ_CHECK(console.str().empty() && diagnostics.str().empty());
    if (outcome != CommandLineOutcome::Run) {
        return 0;
    }
    // The source is the first argument, unless options stand before it.
    const std::string& first = arguments[1];
    FUZZ_CHECK(options.source_name == first || (first.size() > 1 && first[0] == '-'));
    FUZZ_CHECK(std::find(arguments.begin() + 1, arguments.end(), options.source_name) != arguments.end());
    // Word-wide decoding excludes the start at the execute address, and the
    // data tail needs that start.
    FUZZ_CHECK(options.word_area_end == 0 || !options.from_execute);
    FUZZ_CHECK(options.data_tail == 0 || options.from_execute);
    FUZZ_CHECK(options.data_tail <= 2);
    FUZZ_CHECK(options.writer.monochrome == false || options.conversion == ConversionTarget::Bitmap);
    return 0;
}
