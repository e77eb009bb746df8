#include "formats/format_tables.h"

#include "formats/basic_data.h"
#include "formats/bmp.h"
#include "formats/db_source.h"
#include "formats/hex_formats.h"
#include "formats/loader.h"
#include "formats/pbf.h"
#include "formats/plain_writers.h"
#include "formats/text_dump.h"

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
    {".PBF", read_pbf},
    {".BAS", read_basic_data},
    {".HEX", read_pj_hex},
    {".BIN", read_binary},
    {".TXT", read_text_dump},
    {".BMP", read_bmp},
};

// One line per conversion; a null writer is refused by load_image.
const WriterEntry kWriters[] = {
    {ConversionTarget::Binary, write_binary, true},
    {ConversionTarget::Bitmap, write_bmp, true},
    {ConversionTarget::DbSource, write_db_source, false},
    {ConversionTarget::Pbf, write_pbf, false},
    {ConversionTarget::BasicData, write_basic_data, false},
    {ConversionTarget::QuickLoader, write_quick_loader, false},
    {ConversionTarget::PjHex, write_pj_hex, false},
    {ConversionTarget::IntelHex, write_intel_hex, false},
    {ConversionTarget::CSource, write_c_source, false},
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
