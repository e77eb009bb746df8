#pragma once
// Runs an image reader on text held in memory, or a writer on a given image,
// and keeps what it reported.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/format_tables.h"
#include "formats/input_source.h"
#include "support/e2e_support.h"
#include "support/report_text.h"

struct ReaderRun {
    bool loaded = false;
    std::string messages;  // the report, as report_text shows it
    WorkImage image;
    Refusal refusal;
};

inline ReaderRun run_reader(ImageReader reader, const std::string& input,
                            std::vector<uint16_t> load_addresses = {})
{
    InputSource source = memory_source(input);
    ReadOutcome outcome = reader(source, ReaderOptions{std::move(load_addresses), "prog.in"});
    return {outcome.loaded, report_text(outcome.report), std::move(outcome.image),
            std::move(outcome.refusal)};
}

struct WriterRun {
    std::string file;
    std::string messages;  // the report, as report_text shows it
};

inline WorkImage image_of(const std::vector<uint8_t>& bytes, uint16_t start, uint16_t execute = 0)
{
    WorkImage image;
    image.bytes = bytes;
    image.start_address = start;
    image.end_address = static_cast<uint16_t>(start + bytes.size() - 1);
    image.execute_address = execute;
    return image;
}

inline WriterRun run_writer(ImageWriter writer, const std::vector<uint8_t>& bytes,
                            uint16_t start, uint16_t execute = 0,
                            const std::string& output_name = "prog.out")
{
    WriteOutcome outcome = writer(image_of(bytes, start, execute), output_name, WriterOptions{});
    return {std::move(outcome.bytes), report_text(outcome.report)};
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
    return crlf(text);
}
