#pragma once
// What every image writer takes and gives back. A writer renders an image
// as the whole content of an output file; it prints nothing and writes no
// file: its messages come back in a report for the run to print.
#include <string>

#include "formats/conversion_settings.h"
#include "formats/report.h"
#include "formats/work_image.h"

struct WriteOutcome {
    std::string bytes;  // the output file (text forms with CR LF line ends)
    Report report;      // the completion message and any warnings, in order
};

// output_name is the file to be written; headers and warnings name it.
using ImageWriter = WriteOutcome (*)(const WorkImage& image, const std::string& output_name,
                                     const WriterOptions& options);
