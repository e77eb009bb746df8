#pragma once
// The switches and values of the command line, filled once before the run
// and read-only afterwards.
#include <cstdint>
#include <string>
#include <vector>

#include "disasm/character_column.h"
#include "formats/conversion_settings.h"
#include "trace/code_trace.h"

// The order of the listing's map list: as the labels were given and made,
// by address, or by the bytes of their names.
enum class MapOrder { Listed, Address, Name };

struct RunOptions {
    std::string source_name;
    ConversionTarget conversion = ConversionTarget::None;
    WriterOptions writer;
    std::vector<uint16_t> load_addresses;  // every "/adr" value, in order
    uint16_t word_area_end = 0;            // 0 off, 0xFFFF whole image, else last word-wide address
    bool source_mode = false;              // "/nc"
    bool label_offsets = false;            // "/lo"
    bool from_execute = false;             // "/s"
    uint16_t data_tail = 0;                // 0, 1 "/d", 2 "/d1"
    bool split_mid_labels = false;         // "/m"
    bool tab_layout = true;                // cleared by "/ntab"
    bool named_specific_registers = false; // "/lv0"
    bool extract_pictures = false;         // "/img"

    // Long options; their defaults give the specified behaviour.
    std::string chosen_output;             // "-o": the main output's name, "-" standard output
    std::string symbol_file = "symbol.h";  // "--symbols"
    bool symbol_file_named = false;        // a named symbol file must exist
    bool no_symbols = false;               // "--no-symbols"
    std::string from_form;                 // "--from": the reader by name, empty by extension
    uint64_t skip = 0;                     // "--skip": raw binaries are read from this offset
    uint64_t length_limit = UINT64_MAX;    // "--length": and at most this many bytes
    bool quiet = false;                    // "-q": no banner and no progress lines
    bool verbose = false;                  // "-v": every file read and written is named
    bool strict = false;                   // "--strict": a warning fails the run
    Charset charset = Charset::Raw;        // "--charset": the listing's character column
    bool lf_line_ends = false;             // "--eol lf": listing and source end lines with LF
    bool cross_references = false;         // "--xref": label lines say who refers to them
    MapOrder map_order = MapOrder::Listed; // "--map-order": the map list by address or name
    std::string export_symbols;            // "--export-symbols": the symbol file to write, or empty
    std::vector<std::string> command_words;  // the command line as typed, for that file's header
    bool verify = false;                   // "--verify": the source is assembled and compared
    bool exact = false;                    // "--exact": a source that assembles to every byte
    bool trace = false;                    // "--trace": the code is what the entry points reach
    std::vector<std::string> entries;      // "--entry": addresses or label names, as typed
    std::vector<JumpTable> jump_tables;    // "--jump-table FIRST,LAST"
    std::string graph_file;                // "--graph": the call graph to write, or empty
};
