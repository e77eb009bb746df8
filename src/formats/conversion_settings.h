#pragma once
// The conversion asked for on the command line, and the small settings its
// writer takes from there.
#include <cstdint>

#include "formats/path_style.h"

enum class ConversionTarget {
    None,
    IntelHex,
    PjHex,
    DbSource,
    BasicData,
    Pbf,
    QuickLoader,
    Binary,
    CSource,
    Bitmap,
};

struct WriterOptions {
    bool monochrome = false;    // "/mono": the grey-green palette
    uint16_t bitmap_start = 0;  // the address the picture of "/bmp" or "/mono" starts at
    PathStyle path_style = PathStyle::Posix;  // how the output name parts its folders
};
