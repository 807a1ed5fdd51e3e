#include "FileRead_p.h"

#include "FileDescriptor_p.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sd {

namespace {

constexpr size_t ReadChunkBytes = 1 << 16;
constexpr char NUL = '\0';

// Nothing is there: not even a link whose target is missing.
bool NothingAt(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

} // namespace

TFileBytes ReadRegularFile(const std::string& path, size_t maxBytes) {
    TFileBytes result;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT && NothingAt(path))
            result.Outcome = TReadOutcome::Missing;
        return result;
    }
    if (!S_ISREG(info.st_mode))
        return result;
    // The file may have been swapped for a FIFO since the look above:
    // O_NONBLOCK keeps the open from waiting for a writer, and the type is
    // checked again on what was opened.
    const TFileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.IsOpen())
        return result;
    return ReadOpenFile(fd.Get(), maxBytes);
}

TFileBytes ReadOpenFile(int fd, size_t maxBytes) {
    maxBytes = std::min(maxBytes, SIZE_MAX - 1); // room for the byte past the bound
    TFileBytes result;
    struct stat& info = result.Info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return result;
    std::string& bytes = result.Bytes;
    // One allocation, never more than the bound: a sparse file may claim
    // any size.
    if (info.st_size > 0)
        bytes.reserve(std::min(static_cast<size_t>(info.st_size), maxBytes) + 1);
    char chunk[ReadChunkBytes];
    while (bytes.size() <= maxBytes) {
        const size_t want = std::min(sizeof chunk, maxBytes + 1 - bytes.size());
        const ssize_t got = ::pread(fd, chunk, want, static_cast<off_t>(bytes.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return TFileBytes{};
        if (got == 0)
            break;
        const size_t before = bytes.size();
        bytes.append(chunk, static_cast<size_t>(got));
        const size_t nul = bytes.find(NUL, before);
        if (nul != std::string::npos) {
            bytes.resize(nul);
            result.EndsAtNul = true;
            break;
        }
    }
    result.Outcome = TReadOutcome::Read;
    return result;
}

} // namespace sd
