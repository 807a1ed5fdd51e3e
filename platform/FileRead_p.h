// Reading a whole file without ever blocking: only a regular file is read,
// and never more than the caller's bound. Internal to the platform; paths
// are bytes as the file system names them.
#pragma once

#include <cstddef>
#include <string>
#include <sys/stat.h>

namespace sd {

enum class TReadOutcome {
    Read,    // the bytes are in
    Missing, // nothing at all at the path (a dangling link is something)
    Refused, // not a regular file, no access, or a read error
};

struct TFileBytes {
    TReadOutcome Outcome = TReadOutcome::Refused;
    // Up to the first NUL byte and at most maxBytes + 1 bytes, so that a
    // caller sees a file past its bound.
    std::string Bytes;
    // A NUL byte ended the text: what follows it was not taken in.
    bool EndsAtNul = false;
    // The file that was read, as it was before the read.
    struct stat Info {};
};

// A FIFO, a device or a socket is never opened for reading at all; the open
// does not block either, should one be put in the file's place meanwhile.
TFileBytes ReadRegularFile(const std::string& path, size_t maxBytes);

// The same from a file already open for reading, from its start whatever
// its offset.
TFileBytes ReadOpenFile(int fd, size_t maxBytes);

} // namespace sd
