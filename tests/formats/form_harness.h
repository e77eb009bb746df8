#pragma once
// Runs an image reader on text held in memory, or a writer on a given image,
// and keeps what it printed.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_context.h"
#include "formats/format_tables.h"
#include "formats/input_source.h"

struct ReadOutcome {
    int result = -1;
    std::string console;
    WorkImage image;
};

inline ReadOutcome run_reader(ImageReader reader, const std::string& input,
                              std::vector<uint16_t> load_addresses = {})
{
    std::ostringstream console;
    RunContext ctx(console);
    ctx.options.load_addresses = std::move(load_addresses);
    InputSource source = memory_source(input);
    ReadOutcome outcome;
    outcome.result = reader(ctx, source);
    outcome.console = console.str();
    outcome.image = ctx.image;
    return outcome;
}

struct WriteOutcome {
    int result = -1;
    std::string console;
    std::string file;
};

inline WriteOutcome run_writer(ImageWriter writer, const std::vector<uint8_t>& bytes,
                               uint16_t start, uint16_t execute = 0,
                               const std::string& output_name = "prog.out")
{
    std::ostringstream console;
    RunContext ctx(console);
    ctx.image.bytes = bytes;
    ctx.image.size = static_cast<uint32_t>(bytes.size());
    ctx.image.start_address = start;
    ctx.image.end_address = static_cast<uint16_t>(start + bytes.size() - 1);
    ctx.image.execute_address = execute;
    ctx.output_name = output_name;
    WriteOutcome outcome;
    outcome.result = writer(ctx, outcome.file);
    outcome.console = console.str();
    return outcome;
}

inline std::vector<uint8_t> byte_run(size_t count, uint8_t first = 1)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<uint8_t>(first + i);
    }
    return bytes;
}

// Text with every "\n" turned into CR LF.
inline std::string with_crlf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}
