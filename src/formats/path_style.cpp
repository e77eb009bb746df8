/*
 * Splits paths by hand, so the caller's PathStyle and not the build platform decides which
 * separators and drives count.
 */
#include "formats/path_style.h"

namespace {

bool is_drive_letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool starts_with_drive(const std::string& path)
{
    return path.size() >= 2 && path[1] == ':' && is_drive_letter(path[0]);
}

}  // namespace

size_t file_name_start(const std::string& path, PathStyle style)
{
    if (style == PathStyle::Posix) {
        const size_t slash = path.rfind('/');
        return slash == std::string::npos ? 0 : slash + 1;
    }
    const size_t separator = path.find_last_of("\\/");
    if (separator != std::string::npos) {
        return separator + 1;
    }
    // Without a separator only a drive can come before the name: "B:x.asm" gives 2, "x.asm" gives
    // 0.
    return starts_with_drive(path) ? 2 : 0;
}

bool is_rooted(const std::string& path, PathStyle style)
{
    if (path.empty()) {
        return false;
    }
    if (style == PathStyle::Posix) {
        return path[0] == '/';
    }
    return path[0] == '/' || path[0] == '\\' || starts_with_drive(path);
}
