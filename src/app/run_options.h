#pragma once
// The switches and values of the command line, filled once before the run
// and read-only afterwards.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/conversion_settings.h"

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
};
