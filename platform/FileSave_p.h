// Replacing a file's content as a careful editor does. Internal to the
// platform; paths are bytes as the file system names them.
#pragma once

#include <string>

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

// For tests: while set, a save fails after writing its new bytes, as a full
// disk would.
void SimulateSaveFailure(bool fail);

} // namespace sd
