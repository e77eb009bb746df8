#include "formats/format_tables.h"

#include "formats/loader.h"

namespace {

struct ReaderEntry {
    const char* extension;  // upper case, with the '.'
    ImageReader reader;
};

struct WriterEntry {
    ConversionTarget conversion;
    ImageWriter writer;
    bool binary;  // written byte for byte rather than as CR LF text
};

// One line per source form; a null reader is refused by load_image.
const ReaderEntry kReaders[] = {
    {".PBF", nullptr},  // the PBF reader plugs in here
    {".BAS", nullptr},  // the BASIC DATA reader plugs in here
    {".HEX", nullptr},  // the PJ HEX reader plugs in here
    {".BIN", read_binary},
    {".TXT", nullptr},  // the text dump reader plugs in here
    {".BMP", nullptr},  // the BMP reader plugs in here
};

// One line per conversion; a null writer is refused by load_image.
const WriterEntry kWriters[] = {
    {ConversionTarget::Binary, nullptr, true},        // the raw binary writer plugs in here
    {ConversionTarget::Bitmap, nullptr, true},        // the BMP writer plugs in here
    {ConversionTarget::DbSource, nullptr, false},     // the DB source writer plugs in here
    {ConversionTarget::Pbf, nullptr, false},          // the PBF writer plugs in here
    {ConversionTarget::BasicData, nullptr, false},    // the BASIC DATA writer plugs in here
    {ConversionTarget::QuickLoader, nullptr, false},  // the quick-loader writer plugs in here
    {ConversionTarget::PjHex, nullptr, false},        // the PJ HEX writer plugs in here
    {ConversionTarget::IntelHex, nullptr, false},     // the Intel HEX writer plugs in here
    {ConversionTarget::CSource, nullptr, false},      // the C source writer plugs in here
};

const WriterEntry* find_writer(ConversionTarget conversion)
{
    for (const auto& entry : kWriters) {
        if (entry.conversion == conversion) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

ImageReader reader_for_extension(const std::string& upper_extension)
{
    for (const auto& entry : kReaders) {
        if (upper_extension == entry.extension) {
            return entry.reader;
        }
    }
    return read_binary;
}

ImageWriter writer_for_conversion(ConversionTarget conversion)
{
    const WriterEntry* entry = find_writer(conversion);
    return entry != nullptr ? entry->writer : nullptr;
}

bool conversion_is_binary(ConversionTarget conversion)
{
    const WriterEntry* entry = find_writer(conversion);
    return entry != nullptr && entry->binary;
}
