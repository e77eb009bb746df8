#include "formats/input_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace {

// Opens path as a stream on a regular file, or says why not.
OpenFailure open_regular_file(const std::string& path, std::FILE*& file)
{
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; it is
    // cleared again once the file is known to be regular.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? OpenFailure::Missing : OpenFailure::Unreadable;
    }
    struct stat info {};
    OpenFailure failure = OpenFailure::None;
    if (fstat(fd, &info) != 0) {
        failure = OpenFailure::Unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        failure = OpenFailure::NotRegular;
    } else {
        const int flags = fcntl(fd, F_GETFL);
        if (flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) {
            file = fdopen(fd, "rb");
        }
        if (file == nullptr) {
            failure = OpenFailure::Unreadable;
        }
    }
    if (failure != OpenFailure::None) {
        close(fd);
    }
    return failure;
}

// One byte from the file or the memory block, with no limit; -1 at the end.
int next_raw_byte(InputSource& source)
{
    if (source.file != nullptr) {
        const int c = getc_unlocked(source.file);
        if (c == EOF && std::ferror(source.file)) {
            source.failed = true;
        }
        return c == EOF ? -1 : c;
    }
    if (source.data == nullptr || source.position >= source.data_size) {
        return -1;
    }
    return source.data[source.position++];
}

}  // namespace

InputSource memory_source(const void* data, size_t size)
{
    InputSource source;
    source.data = static_cast<const uint8_t*>(data);
    source.data_size = size;
    return source;
}

InputSource memory_source(const std::string& text)
{
    return memory_source(text.data(), text.size());
}

bool open_file_source(InputSource& source, const std::string& path, OpenFailure* failure)
{
    source = InputSource{};
    std::FILE* file = nullptr;
    const OpenFailure outcome = open_regular_file(path, file);
    if (failure != nullptr) {
        *failure = outcome;
    }
    source.file = file;
    return outcome == OpenFailure::None;
}

void close_source(InputSource& source)
{
    if (source.file != nullptr) {
        std::fclose(source.file);
        source.file = nullptr;
    }
}

int source_get(InputSource& source)
{
    if (source.bytes_taken >= source.read_limit) {
        // One byte beyond the limit shows that the source is too large; it
        // is not delivered.
        if (!source.too_large && next_raw_byte(source) >= 0) {
            source.too_large = true;
        }
        return -1;
    }
    const int c = next_raw_byte(source);
    if (c >= 0) {
        ++source.bytes_taken;
    }
    return c;
}

size_t source_read(InputSource& source, uint8_t* out, size_t count)
{
    if (source.file != nullptr) {
        const size_t got = std::fread(out, 1, count, source.file);
        if (got < count && std::ferror(source.file)) {
            source.failed = true;
        }
        return got;
    }
    if (source.data == nullptr || source.position >= source.data_size) {
        return 0;
    }
    const size_t left = source.data_size - source.position;
    const size_t got = count < left ? count : left;
    std::memcpy(out, source.data + source.position, got);
    source.position += got;
    return got;
}

bool source_size(InputSource& source, uint64_t& size)
{
    if (source.file != nullptr) {
        struct stat info {};
        if (fstat(fileno(source.file), &info) != 0 || info.st_size < 0) {
            return false;
        }
        size = static_cast<uint64_t>(info.st_size);
        return true;
    }
    size = source.data_size;
    return true;
}

bool source_seek(InputSource& source, uint64_t position)
{
    if (source.file != nullptr) {
        if (position > static_cast<uint64_t>(LONG_MAX)) {
            return false;
        }
        return std::fseek(source.file, static_cast<long>(position), SEEK_SET) == 0;
    }
    if (position > source.data_size) {
        return false;
    }
    source.position = static_cast<size_t>(position);
    return true;
}
