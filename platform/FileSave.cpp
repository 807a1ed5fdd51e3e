#include "FileSave_p.h"

#include "FileDescriptor_p.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace sd {

namespace {

bool saveFailureSimulated = false;

constexpr mode_t NewFileMode = 0666; // less the umask, as for any new file
constexpr mode_t PrivateMode = 0600;
constexpr mode_t PermissionBits = 07777;
constexpr size_t CopyChunkBytes = 1 << 16;
constexpr int NameAttempts = 100;
constexpr int ListAttempts = 3;
// Times a shared save looks again after the file at the path was replaced
// or removed while it waited for the lock.
constexpr int LockAttempts = 100;
constexpr const char* NameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t NameLetterCount = 62;
constexpr int NameSuffixLength = 6;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

std::string RandomSuffix() {
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<size_t> letter(0, NameLetterCount - 1);
    std::string suffix = ".";
    for (int i = 0; i < NameSuffixLength; ++i)
        suffix += NameLetters[letter(random)];
    return suffix;
}

bool WriteAt(int fd, const char* data, size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t put = ::pwrite(fd, data, size, offset);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        size -= static_cast<size_t>(put);
        offset += put;
    }
    return true;
}

bool WriteContent(int fd, const std::string& bytes) {
    return WriteAt(fd, bytes.data(), bytes.size(), 0) && !saveFailureSimulated;
}

// Copies from's bytes to the start of to; size is how many there were.
bool CopyContent(int from, int to, off_t& size) {
    char chunk[CopyChunkBytes];
    size = 0;
    for (;;) {
        const ssize_t got = ::pread(from, chunk, sizeof chunk, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!WriteAt(to, chunk, static_cast<size_t>(got), size))
            return false;
        size += got;
    }
}

// A failed sync (an I/O error, a quota on a network file system) is a
// failed save: the data may never reach the disk.
bool Sync(int fd) {
    int result;
    do
        result = ::fdatasync(fd);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

// The names of a file's extended attributes; none where the file system
// keeps none.
bool ListAttributes(int fd, std::vector<std::string>& names) {
    names.clear();
    for (int attempt = 0; attempt < ListAttempts; ++attempt) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        std::string list(static_cast<size_t>(size), '\0');
        const ssize_t got = ::flistxattr(fd, list.data(), list.size());
        if (got < 0 && errno == ERANGE)
            continue; // grew meanwhile
        if (got < 0)
            return false;
        list.resize(static_cast<size_t>(got));
        for (size_t start = 0; start < list.size();) {
            const size_t end = list.find('\0', start);
            names.push_back(list.substr(start, end - start));
            start = end == std::string::npos ? list.size() : end + 1;
        }
        return true;
    }
    return false;
}

bool ReadAttribute(int fd, const std::string& name, std::string& value) {
    for (int attempt = 0; attempt < ListAttempts; ++attempt) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        value.assign(static_cast<size_t>(size), '\0');
        const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return false;
        value.resize(static_cast<size_t>(got));
        return true;
    }
    return false;
}

// The ACL lives in the attribute system.posix_acl_access and is copied
// with the others.
bool CopyAttributes(int from, int to) {
    std::vector<std::string> wanted;
    std::vector<std::string> present;
    if (!ListAttributes(from, wanted) || !ListAttributes(to, present))
        return false;
    // What the new file got by itself (from a folder's default ACL, say)
    // goes, unless the old file has it too.
    for (const std::string& name : present)
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
            ::fremovexattr(to, name.c_str()) != 0)
            return false;
    for (const std::string& name : wanted) {
        std::string value;
        std::string current;
        if (!ReadAttribute(from, name, value))
            return false;
        if (ReadAttribute(to, name, current) && current == value)
            continue;
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    }
    return true;
}

// Gives the new file the old one's owner, group, mode and extended
// attributes; false where that cannot be done (another owner, for one).
bool CopyIdentity(int from, const struct stat& old, int to) {
    struct stat now {};
    if (::fstat(to, &now) != 0)
        return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(to, old.st_uid, old.st_gid) != 0)
        return false;
    // The mode after the owner: a change of owner clears the set-id bits.
    if (::fchmod(to, old.st_mode & PermissionBits) != 0 || !CopyAttributes(from, to) ||
        ::fstat(to, &now) != 0)
        return false;
    return now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
           (now.st_mode & PermissionBits) == (old.st_mode & PermissionBits);
}

// Gives the nameless file behind fd the name path; fails when something is there.
bool LinkNameless(int fd, const std::string& path) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    // Without /proc; allowed to a privileged user only.
    return ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}

// A new file beside the target. Where the file system allows it, the file
// has no name while it is written (O_TMPFILE): a program killed meanwhile
// leaves nothing behind. It is named only right before the rename.
class TNewFile {
public:
    explicit TNewFile(std::string target) : FTarget(std::move(target)) {}
    ~TNewFile() {
        if (!FName.empty() && !FKept)
            ::unlink(FName.c_str());
    }
    TNewFile(const TNewFile&) = delete;
    TNewFile& operator=(const TNewFile&) = delete;

    int Fd() const { return FFd.Get(); }
    const std::string& Name() const { return FName; }

    bool Create(mode_t mode) {
        FFd.Reset(::open(FolderOf(FTarget).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (FFd.IsOpen())
            return true;
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return false;
        return CreateNamed(mode);
    }

    // A file with a name from the start, as a copy that must survive a crash is.
    bool CreateNamed(mode_t mode) {
        std::string pattern = FTarget + ".XXXXXX";
        FFd.Reset(::mkostemp(pattern.data(), O_CLOEXEC));
        if (!FFd.IsOpen())
            return false;
        FName = pattern;
        return ::fchmod(FFd.Get(), mode & ~CurrentUmask()) == 0;
    }

    // Puts the file at the target's name: over the file that is there, or
    // only where nothing is.
    bool Publish(bool replace) {
        if (!replace && FName.empty())
            return LinkNameless(FFd.Get(), FTarget);
        if (FName.empty() && !NameNameless())
            return false;
        if (!replace)
            return ::link(FName.c_str(), FTarget.c_str()) == 0;
        if (::rename(FName.c_str(), FTarget.c_str()) != 0)
            return false;
        FName.clear();
        return true;
    }

    // Leaves the named file in place when this goes.
    void Keep() { FKept = true; }

private:
    bool NameNameless() {
        for (int attempt = 0; attempt < NameAttempts; ++attempt) {
            const std::string name = FTarget + RandomSuffix();
            if (LinkNameless(FFd.Get(), name)) {
                FName = name;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    std::string FTarget;
    std::string FName;
    TFileDescriptor FFd;
    bool FKept = false;
};

enum class TAttempt { Saved, Failed, KeepsNoIdentity };

TAttempt ReplaceByRename(const std::string& target, int old, const struct stat& info,
                         const std::string& bytes) {
    TNewFile file(target);
    if (!file.Create(PrivateMode))
        return TAttempt::Failed;
    if (!CopyIdentity(old, info, file.Fd()))
        return TAttempt::KeepsNoIdentity;
    if (!WriteContent(file.Fd(), bytes) || !Sync(file.Fd()) || !file.Publish(true))
        return TAttempt::Failed;
    return TAttempt::Saved;
}

// Rewrites the file itself, so that it stays the same file (its owner, its
// links), as editors back up by copying when a rename would lose those.
bool RewriteInPlace(const std::string& target, int old, const struct stat& info, const std::string& bytes) {
    // First a synced copy of the old bytes under a name beside the file:
    // whatever becomes of the rewrite, they survive.
    TNewFile copy(target);
    off_t oldSize = 0;
    if (!copy.CreateNamed(PrivateMode) || !CopyContent(old, copy.Fd(), oldSize) || !Sync(copy.Fd()))
        return false;
    const TFileDescriptor file(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat now {};
    if (!file.IsOpen() || ::fstat(file.Get(), &now) != 0 || now.st_dev != info.st_dev ||
        now.st_ino != info.st_ino)
        return false;
    if (WriteContent(file.Get(), bytes) && ::ftruncate(file.Get(), static_cast<off_t>(bytes.size())) == 0 &&
        Sync(file.Get()))
        return true;
    // Puts the old bytes back; should that fail as well, the copy stays.
    off_t restored = 0;
    if (!CopyContent(copy.Fd(), file.Get(), restored) || ::ftruncate(file.Get(), restored) != 0 ||
        !Sync(file.Get()))
        copy.Keep();
    return false;
}

enum class TCreated { Saved, Failed, SomethingThere };

TCreated CreateFile(const std::string& target, const std::string& bytes) {
    TNewFile file(target);
    if (!file.Create(NewFileMode) || !WriteContent(file.Fd(), bytes) || !Sync(file.Fd()))
        return TCreated::Failed;
    // Only where nothing is: what appeared since the look is not replaced.
    if (file.Publish(false))
        return TCreated::Saved;
    return errno == EEXIST ? TCreated::SomethingThere : TCreated::Failed;
}

// Replaces the regular file open as old, whose fstat is info.
bool ReplaceFile(const std::string& target, int old, const struct stat& info, const std::string& bytes) {
    // A file that its owner has made read-only stays as it is, for root as
    // well; and the user must be one who may write it.
    if ((info.st_mode & S_IWUSR) == 0 || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    if (info.st_nlink == 1) {
        const TAttempt attempt = ReplaceByRename(target, old, info, bytes);
        if (attempt != TAttempt::KeepsNoIdentity)
            return attempt == TAttempt::Saved;
    }
    return RewriteInPlace(target, old, info, bytes);
}

// Never a FIFO, a device or a folder; the open does not block should one
// be put in place after the look, and what was opened is checked again.
bool OpenRegular(const std::string& target, TFileDescriptor& file, struct stat& info) {
    errno = 0;
    if (!S_ISREG(info.st_mode))
        return false;
    file.Reset(::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    return file.IsOpen() && ::fstat(file.Get(), &info) == 0 && S_ISREG(info.st_mode);
}

bool LockExclusive(int fd) {
    int result;
    do
        result = ::flock(fd, LOCK_EX);
    while (result != 0 && errno == EINTR);
    // A file system without locks still gets the save, as before locks. NFS
    // emulates flock with POSIX locks, which refuse an exclusive one on a
    // descriptor open for reading: EBADF there.
    return result == 0 || errno == ENOLCK || errno == EOPNOTSUPP || errno == EBADF;
}

// The path that the save writes: a link's final target; empty for a link
// that leads nowhere.
std::string WrittenPath(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

} // namespace

bool SaveFileContent(const std::string& path, const std::string& bytes) {
    const std::string target = WrittenPath(path);
    if (target.empty())
        return false;
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0)
        return errno == ENOENT && CreateFile(target, bytes) == TCreated::Saved;
    TFileDescriptor old;
    return OpenRegular(target, old, info) && ReplaceFile(target, old.Get(), info, bytes);
}

bool SaveLockedFileContent(const std::string& path,
                           const std::function<TSaveChoice(const TLockedFile&)>& choose) {
    using TKind = TSaveChoice::TKind;
    const std::string target = WrittenPath(path);
    if (target.empty())
        return false;
    for (int attempt = 0; attempt < LockAttempts; ++attempt) {
        struct stat info {};
        if (::stat(target.c_str(), &info) != 0) {
            if (errno != ENOENT)
                return false;
            const TSaveChoice choice = choose(TLockedFile{});
            if (choice.Kind == TKind::Fail)
                return false;
            const TCreated created = CreateFile(target, choice.Bytes);
            if (created == TCreated::SomethingThere)
                continue; // another program's, to be locked and read
            return created == TCreated::Saved;
        }
        TFileDescriptor file;
        if (!OpenRegular(target, file, info)) {
            if (errno == ENOENT)
                continue;
            return false;
        }
        if (!LockExclusive(file.Get()))
            return false;
        // While this waited, the holder of the lock may have renamed a new
        // file over this one, or removed it: a lock on a file that is no
        // longer at the path keeps nobody out.
        struct stat now {};
        if (::stat(target.c_str(), &now) != 0 || now.st_dev != info.st_dev || now.st_ino != info.st_ino)
            continue;
        if (::fstat(file.Get(), &info) != 0)
            return false;
        const TSaveChoice choice = choose(TLockedFile{file.Get(), info});
        if (choice.Kind == TKind::Fail)
            return false;
        // The lock goes with the descriptor, after the new file has taken
        // the old one's place.
        return ReplaceFile(target, file.Get(), info, choice.Bytes);
    }
    return false;
}

void SimulateSaveFailure(bool fail) {
    saveFailureSimulated = fail;
}

} // namespace sd
