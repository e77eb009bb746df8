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
#include "symbols/data_area_list.h"

// Reads the file called name into contents; false with a reason.
using IncludedFileReader =
    std::function<bool(const std::string& name, std::string& contents, std::string& reason)>;

struct AssemblyRequest {
    std::string_view text;          // the whole source
    uint16_t word_area_end = 0;     // as "/w" gives it: 0 none, else the last word-wide address
    IncludedFileReader read_file;   // for "#INCBIN"; may be empty when none is used
};

// A name the source defines, a label or an EQU name, with the comment of
// its line.
struct SourceName {
    std::string name;
    std::string comment;
    uint16_t address = 0;
    uint64_t line = 0;
};

// The bytes of data lines as a data area: a run of DB lines of values
// (Bytes, DS lines too), of "&B" patterns (Bits), with a string (String),
// or of DW lines (Words), each begun anew by a label; line is its first.
struct SourceData {
    DataAreaKind kind = DataAreaKind::Bytes;
    uint16_t start = 0;
    uint32_t length = 0;
    uint64_t line = 0;
};

struct AssemblyResult {
    bool ok = false;
    WorkImage image;
    std::vector<uint32_t> line_of_byte;  // the source line (from 1) of each image byte
    uint64_t error_line = 0;             // the line of the error; 0 for the source as a whole
    std::string message;
    // The source's names and data areas, in the order of its lines, for a
    // run that disassembles the result; none from the word-wide area.
    std::vector<SourceName> names;
    std::vector<SourceData> data;
};

AssemblyResult assemble_source(const AssemblyRequest& request, const InstructionEncoder& encoder);
