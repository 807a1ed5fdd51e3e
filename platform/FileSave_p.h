// Replacing a file's content as a careful editor does. Internal to the
// platform; paths are bytes as the file system names them.
#pragma once

#include <functional>
#include <string>
#include <sys/stat.h>

namespace sd {

// Writes bytes as the whole new content of the file at path, creating it
// when nothing is there. A link is written through to its file. Only a
// regular file that its owner may write is replaced; its owner, group,
// mode, ACL, extended attributes and hard links are kept.
//
// The new content goes to a nameless temporary file beside the file, gets
// the old file's identity, is synced and then renamed over the old file.
// Where a new file cannot carry that identity (another owner, more than one
// link, attributes that cannot be set), the file is rewritten in place
// instead, after a synced copy of its old bytes has been put beside it; the
// copy is removed once the new content is synced, or put back on failure.
//
// Returns false when the content could not be written; the old file is then
// whole, and no temporary file is left.
bool SaveFileContent(const std::string& path, const std::string& bytes);

// The file that a shared save found at the path, locked for it.
struct TLockedFile {
    // Open for reading; -1 when nothing is at the path.
    int Fd = -1;
    // Its fstat under the lock.
    struct stat Info {};
};

// What a shared save does, chosen from the file as it is under the lock.
struct TSaveChoice {
    enum class TKind { Write, Fail };
    TKind Kind = TKind::Fail;
    std::string Bytes; // the content to write
};

// SaveFileContent for a file that several programs save (a history): the
// content is chosen and written while this holds an exclusive flock on the
// file, so that their saves take turns and none writes over what another
// saved meanwhile. The lock is on the file that is at the path once it is
// held (a save by rename puts a new file there), and the new file is renamed
// over the old one before the lock goes. Where nothing is at the path the
// file is created only if nothing appears meanwhile, else the lock is taken
// on what appeared. Returns true when the chosen content was written; false
// as SaveFileContent does, and when the choice is to fail.
bool SaveLockedFileContent(const std::string& path,
                           const std::function<TSaveChoice(const TLockedFile&)>& choose);

// For tests: while set, a save fails after writing its new bytes, as a full
// disk would.
void SimulateSaveFailure(bool fail);

} // namespace sd
