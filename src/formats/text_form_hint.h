#pragma once
// Whether a source read as a raw binary begins like a text form that has a
// reader of its own, so that the run can name the "--from" form that reads it.
#include <cstdint>

#include "formats/input_source.h"

struct TextFormHint {
    const char* form = nullptr;  // the "--from" name ("ihex", "bas"); null for none
    const char* looks_like = nullptr;  // how the form is called, as "Intel HEX"
    uint64_t line = 0;           // the line (from 1) that looks so
};

// Looks at the first line of source that is not blank: a ':' and nothing
// but hexadecimal digits after it, enough for a record, is Intel HEX; a
// line number, DATA in capitals and a ',' later on is BASIC DATA. Reads
// from where source stands; the caller rewinds it.
TextFormHint text_form_hint(InputSource& source);
