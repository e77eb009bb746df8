#pragma once
// The assembler: a source in the dialect that the "/nc" writer produces
// (and the hand-written style around it) read into a work image, in two
// passes so that names may be used before their lines. It opens no file:
// "#INCBIN" pictures come through the reader the caller passes in.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "asm/instruction_encoder.h"
#include "formats/work_image.h"

// Reads the file called name into contents; false with a reason.
using IncludedFileReader =
    std::function<bool(const std::string& name, std::string& contents, std::string& reason)>;

struct AssemblyRequest {
    std::string_view text;          // the whole source
    uint16_t word_area_end = 0;     // as "/w" gives it: 0 none, else the last word-wide address
    IncludedFileReader read_file;   // for "#INCBIN"; may be empty when none is used
};

struct AssemblyResult {
    bool ok = false;
    WorkImage image;
    std::vector<uint32_t> line_of_byte;  // the source line (from 1) of each image byte
    uint64_t error_line = 0;             // the line of the error; 0 for the source as a whole
    std::string message;
};

AssemblyResult assemble_source(const AssemblyRequest& request, const InstructionEncoder& encoder);
