#include "app/source_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

namespace {

// The bytes of an open file, read with plain reads (the source buffers them).
class DescriptorStream : public SourceStream {
public:
    explicit DescriptorStream(int fd) : fd_(fd) {}
    ~DescriptorStream() override { close(fd_); }
    DescriptorStream(const DescriptorStream&) = delete;
    DescriptorStream& operator=(const DescriptorStream&) = delete;

    size_t read(uint8_t* out, size_t count, bool& failed) override
    {
        size_t done = 0;
        while (done < count) {
            const ssize_t got = ::read(fd_, out + done, count - done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                failed = true;
            }
            if (got <= 0) {
                break;
            }
            done += static_cast<size_t>(got);
        }
        return done;
    }

    bool size(uint64_t& size) override
    {
        struct stat info {};
        if (fstat(fd_, &info) != 0 || info.st_size < 0) {
            return false;
        }
        size = static_cast<uint64_t>(info.st_size);
        return true;
    }

    bool seek(uint64_t position) override
    {
        const auto offset = static_cast<off_t>(position);
        return offset >= 0 && static_cast<uint64_t>(offset) == position &&
               lseek(fd_, offset, SEEK_SET) == offset;
    }

private:
    int fd_;
};

// Opens path as a regular file for reading, or says why not.
OpenFailure open_regular_file(const std::string& path, int& fd)
{
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; it is
    // cleared again once the file is known to be regular.
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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
        if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
            failure = OpenFailure::Unreadable;
        }
    }
    if (failure != OpenFailure::None) {
        close(fd);
        fd = -1;
    }
    return failure;
}

}  // namespace

InputSource descriptor_source(int fd)
{
    std::unique_ptr<SourceStream> stream;
    try {
        stream = std::make_unique<DescriptorStream>(fd);
    } catch (...) {
        close(fd);
        throw;
    }
    return stream_source(std::move(stream));
}

bool open_file_source(InputSource& source, const std::string& path, OpenFailure* failure,
                      FileIdentity* identity)
{
    source = InputSource{};
    int fd = -1;
    const OpenFailure outcome = open_regular_file(path, fd);
    if (failure != nullptr) {
        *failure = outcome;
    }
    if (outcome != OpenFailure::None) {
        return false;
    }
    if (identity != nullptr) {
        *identity = identity_of_descriptor(fd);
    }
    source = descriptor_source(fd);
    return true;
}

const char* open_failure_text(OpenFailure failure)
{
    switch (failure) {
    case OpenFailure::NotRegular: return "not a regular file";
    case OpenFailure::Unreadable: return "cannot be opened for reading";
    default: return "no such file";
    }
}
