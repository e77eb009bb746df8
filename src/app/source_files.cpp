/*
 * Gives the readers their bytes, from a file as a stream or from standard input as one string.
 * open_file_source opens the path, sorts a failure into an OpenFailure, and passes the descriptor
 * to descriptor_source, whose DescriptorStream closes it when destroyed. The descriptor has one
 * owner at each step.
 */
#include "app/source_files.h"

#include <cerrno>
#include <memory>
#include <utility>

#include "app/platform.h"

namespace {

// The bytes of an open file, read with plain reads (the source buffers them).
class DescriptorStream : public SourceStream {
public:
    explicit DescriptorStream(int fd) : fd_(fd) {}
    ~DescriptorStream() override { close_descriptor(fd_); }
    // A copy would close the same descriptor a second time.
    DescriptorStream(const DescriptorStream&) = delete;
    DescriptorStream& operator=(const DescriptorStream&) = delete;

    // Loops because one read may return less than asked: for 100 bytes, reads of 60 and 40 fill
    // the request. An error after 60 returns 60 with failed set. failed is never cleared here, so
    // the caller has to start it as false.
    size_t read(uint8_t* out, size_t count, bool& failed) override
    {
        size_t done = 0;
        while (done < count) {
            const long long got = read_some(fd_, out + done, count - done);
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

    bool size(uint64_t& size) override { return size_of_descriptor(fd_, size); }

    bool seek(uint64_t position) override { return seek_descriptor(fd_, position); }

private:
    int fd_;
};

// Opens path as a regular file for reading, or says why not.
OpenFailure open_regular_file(const std::string& path, int& fd)
{
    bool not_regular = false;
    fd = open_regular_for_reading(path, not_regular);
    if (fd >= 0) {
        return OpenFailure::None;
    }
    if (not_regular) {
        return OpenFailure::NotRegular;
    }
    // errno must still be the one the open left, so no other call may come in between.
    if (errno == ELOOP) {
        return OpenFailure::LinkLoop;
    }
    return errno == ENOENT ? OpenFailure::Missing : OpenFailure::Unreadable;
}

}  // namespace

// Takes over fd from the moment of the call, even when it throws.
InputSource descriptor_source(int fd)
{
    std::unique_ptr<SourceStream> stream;
    try {
        stream = std::make_unique<DescriptorStream>(fd);
    } catch (...) {
        // No stream exists yet to close the descriptor if its allocation fails.
        close_descriptor(fd);
        throw;
    }
    return stream_source(std::move(stream));
}

bool open_file_source(InputSource& source, const std::string& path, OpenFailure* failure,
                      FileIdentity* identity)
{
    // Emptied first, so a failed open does not leave the earlier source in place.
    source = InputSource{};
    int fd = -1;
    const OpenFailure outcome = open_regular_file(path, fd);
    if (failure != nullptr) {
        *failure = outcome;
    }
    if (outcome != OpenFailure::None) {
        return false;
    }
    // Asked of the descriptor, not the path, so it describes the file being read even if the name
    // is moved meanwhile.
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
    case OpenFailure::LinkLoop: return "a loop of links";
    default: return "no such file";
    }
}

bool read_standard_input(std::string& contents, bool& too_large)
{
    contents.clear();
    too_large = false;
    char block[65536];
    for (;;) {
        const long long got = read_some(kStandardInput, block, sizeof block);
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        contents.append(block, static_cast<size_t>(got));
        if (contents.size() > kSourceReadLimit) {
            // Still returns true, as no read failed; the caller has to check too_large before
            // using contents.
            too_large = true;
            return true;
        }
    }
}
