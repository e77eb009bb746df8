/*
 * Derives the output's name from the source's by swapping the extension, which depends on the
 * conversion and on source mode. The source's extension, dot included, is also handed back in
 * upper case for the choice of a reader.
 */
#include "formats/output_name.h"

#include "formats/text_lines.h"

namespace {

const char* output_extension(ConversionTarget conversion, bool source_mode,
                             const std::string& upper_extension)
{
    if ((conversion == ConversionTarget::None || conversion == ConversionTarget::DbSource) &&
        !source_mode) {
        return ".lst";
    }
    // Later rules override earlier ones, so "/nc" renames a binary output ".s"
    // and only the C source keeps its own extension over it.
    const char* extension = ".lst";
    switch (conversion) {
    case ConversionTarget::Binary: extension = ".bin"; break;
    case ConversionTarget::Bitmap: extension = ".bmp"; break;
    case ConversionTarget::Pbf: extension = ".pbf"; break;
    case ConversionTarget::BasicData: extension = ".bas"; break;
    case ConversionTarget::QuickLoader: extension = ".ql"; break;
    case ConversionTarget::PjHex:
    case ConversionTarget::IntelHex:
        // A ".HEX" source gets ".hx", as ".hex" could name the source itself.
        extension = upper_extension == ".HEX" ? ".hx" : ".hex";
        break;
    default: break;
    }
    if (source_mode) {
        extension = ".s";
    }
    if (conversion == ConversionTarget::CSource) {
        extension = ".c";
    }
    return extension;
}

}  // namespace

bool build_output_name(ConversionTarget conversion, bool source_mode,
                       const std::string& source_name, std::string& output_name,
                       std::string& upper_extension, PathStyle style)
{
    const size_t dot = source_name.rfind('.');
    // A dot ahead of the file name belongs to a folder: "a.b/game" has no extension and is
    // refused, whereas "a.b/game.bin" is cut at its last dot.
    if (dot == std::string::npos || dot < file_name_start(source_name, style)) {
        return false;
    }
    to_upper_copy(upper_extension, source_name.substr(dot));
    // upper_extension must be filled by now, because output_extension compares it.
    output_name = source_name.substr(0, dot) + output_extension(conversion, source_mode, upper_extension);
    return true;
}

std::string folder_of(const std::string& path, PathStyle style)
{
    return path.substr(0, file_name_start(path, style));
}
