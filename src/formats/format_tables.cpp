/*
 * Maps a source extension, a form name or a conversion to the function that does the work, through
 * three constant tables searched from top to bottom. Reader functions share one signature and
 * writer functions another, so a new form needs only an entry here and the lookups stay as they
 * are. The two reader tables are separate because the same form may need another reader when it is
 * named outright: ".BIN" gives read_raw_source, but "bin" gives read_binary.
 */
#include "formats/format_tables.h"

#include "formats/basic_data.h"
#include "formats/bmp.h"
#include "formats/hex_dump.h"
#include "formats/hex_formats.h"
#include "formats/intel_hex_reader.h"
#include "formats/pbf.h"
#include "formats/plain_writers.h"
#include "formats/raw_binary.h"
#include "formats/text_dump.h"

namespace {

struct ReaderEntry {
    const char* extension;  // upper case, with the '.' (or a form's name)
    ImageReader reader;
};

struct WriterEntry {
    ConversionTarget conversion;
    ImageWriter writer;
};

// One line per source form.
const ReaderEntry kReaders[] = {
    {".PBF", read_pbf},
    {".BAS", read_basic_data},
    {".HEX", read_hex_source},
    {".HX", read_hex_source},
    {".IHX", read_ihx_source},
    {".IHEX", read_ihx_source},
    {".BIN", read_raw_source},
    {".TXT", read_text_dump},
    {".BMP", read_bmp},
};

// The forms by the names the command line gives them.
const ReaderEntry kNamedReaders[] = {
    {"bin", read_binary},  {"pbf", read_pbf},        {"bas", read_basic_data},
    {"pj", read_pj_hex},   {"ihex", read_intel_hex}, {"txt", read_text_dump},
    {"bmp", read_bmp},     {"xxd", read_hex_dump},
};

// One line per conversion that formats/ writes.
const WriterEntry kWriters[] = {
    {ConversionTarget::Binary, write_binary},
    {ConversionTarget::Bitmap, write_bmp},
    {ConversionTarget::Pbf, write_pbf},
    {ConversionTarget::BasicData, write_basic_data},
    {ConversionTarget::QuickLoader, write_quick_loader},
    {ConversionTarget::PjHex, write_pj_hex},
    {ConversionTarget::IntelHex, write_intel_hex},
    {ConversionTarget::CSource, write_c_source},
};

}  // namespace

ImageReader reader_for_extension(const std::string& upper_extension)
{
    for (const auto& entry : kReaders) {
        // Compares characters exactly, so a lower-case ".hex" matches no entry.
        if (upper_extension == entry.extension) {
            return entry.reader;
        }
    }
    // An extension without an entry is still read, as raw bytes, so callers get no null from here.
    return read_raw_source;
}

ImageReader reader_for_form(const std::string& form)
{
    for (const auto& entry : kNamedReaders) {
        if (form == entry.extension) {
            return entry.reader;
        }
    }
    // Unlike an extension, an unknown name has no fallback; the caller must test for null before
    // calling the result.
    return nullptr;
}

ImageWriter writer_for_conversion(ConversionTarget conversion)
{
    for (const auto& entry : kWriters) {
        if (entry.conversion == conversion) {
            return entry.writer;
        }
    }
    return nullptr;
}
