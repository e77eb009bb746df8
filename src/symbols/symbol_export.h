#pragma once
// The label and data-area lists written back as a symbol file that the
// reader takes again: a comment header, an EQU line for every label in list
// order (with its comment), then an SA, SAW, SAS or SAB line for every data
// area in list order. Read back before a run, the file gives the lists the
// same entries in the same order. Nothing here touches a file.
#include <string>
#include <vector>

#include "symbols/labels.h"

struct SymbolFileHeader {
    std::string source_name;
    std::string date;          // e.g. "2026-12-22"
    std::string command_line;  // as typed, words joined by blanks
};

struct ExportedSymbols {
    std::string text;  // every line ends in CR LF
    // One line per label or area that the reader could not take back (a
    // name it refuses or one already written, a comment over its limit, an
    // area that no line can describe): left out of the text.
    std::vector<std::string> left_out;
};

ExportedSymbols export_symbol_file(const LabelStore& labels, const SymbolFileHeader& header);
