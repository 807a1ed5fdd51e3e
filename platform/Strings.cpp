#include "Strings.h"

#include "Exceptions.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace sd {

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char NUL = '\0';
constexpr size_t ReadChunkBytes = 1 << 16;

bool saveFailureSimulated = false;

bool SameIgnoringAsciiCase(const std::string& a, const std::string& b) {
    auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return fold(x) == fold(y); });
}

[[noreturn]] void IndexError(int index) {
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}

// Closes a file descriptor when it goes out of scope.
class TFileDescriptor {
public:
    explicit TFileDescriptor(int fd) : FFd(fd) {}
    ~TFileDescriptor() {
        if (FFd >= 0)
            ::close(FFd);
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

} // namespace

const std::string& TStrings::Strings(int index) const {
    if (index < 0 || index >= Count())
        IndexError(index);
    return FItems[static_cast<size_t>(index)];
}

int TStrings::IndexOf(const std::string& s) const {
    for (int i = 0; i < Count(); ++i)
        if (SameIgnoringAsciiCase(FItems[static_cast<size_t>(i)], s))
            return i;
    return -1;
}

void TStrings::Insert(int index, const std::string& s) {
    if (index < 0 || index > Count())
        IndexError(index);
    FItems.insert(FItems.begin() + index, s);
    Inserted(index);
}

void TStrings::Move(int from, int to) {
    if (from < 0 || from >= Count())
        IndexError(from);
    if (to < 0 || to >= Count())
        IndexError(to);
    if (from == to)
        return;
    std::string item = std::move(FItems[static_cast<size_t>(from)]);
    FItems.erase(FItems.begin() + from);
    FItems.insert(FItems.begin() + to, std::move(item));
    Moved(from, to);
}

void TStrings::Delete(int index) {
    if (index < 0 || index >= Count())
        IndexError(index);
    FItems.erase(FItems.begin() + index);
    Deleted(index);
}

void TStrings::Clear() {
    FItems.clear();
    Reset();
}

void TStrings::Assign(std::vector<std::string> items) {
    FItems = std::move(items);
    Reset();
}

void TStrings::LoadFromFile(const std::string& path) {
    Assign(SplitLines(ReadTextFile(path, std::string().max_size())));
}

void TStrings::SaveToFile(const std::string& path) const {
    const std::string bytes = JoinLines(FItems);
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(FullPath(path));
    const auto size = static_cast<qint64>(bytes.size());
    // The write is buffered: a full disk may show only when the buffer goes
    // out, and commit() would not notice that failure but rename the cut
    // temporary file over the old one. flush() reports it.
    if (file.write(bytes.data(), size) != size || !file.flush() || saveFailureSimulated)
        file.cancelWriting();
    // commit() renames the finished temporary file over the old one; after a
    // failed or cancelled write it removes the temporary file instead.
    if (!file.commit())
        throw EFCreateError(FullPath(path));
}

std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    const size_t end = std::min(bytes.find(NUL), bytes.size());
    size_t start = 0;
    for (size_t i = 0; i < end; ++i) {
        if (bytes[i] != CR && bytes[i] != LF)
            continue;
        lines.push_back(bytes.substr(start, i - start));
        if (bytes[i] == CR && i + 1 < end && bytes[i + 1] == LF)
            ++i;
        start = i + 1;
    }
    if (start < end)
        lines.push_back(bytes.substr(start, end - start));
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

std::string FullPath(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path absolute = fs::absolute(fs::path(path), error);
    if (error)
        return path;
    // Resolves the links of the part that exists, as the file system names it.
    const fs::path resolved = fs::weakly_canonical(absolute, error);
    return (error ? absolute.lexically_normal() : resolved).string();
}

std::string ReadTextFile(const std::string& path, size_t maxBytes) {
    TFileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0 || S_ISDIR(info.st_mode))
        throw EFOpenError(FullPath(path));
    std::string bytes;
    // One allocation for a regular file; the reads below still decide the size.
    if (S_ISREG(info.st_mode) && info.st_size > 0)
        bytes.reserve(std::min(static_cast<size_t>(info.st_size), maxBytes) + 1);
    char chunk[ReadChunkBytes];
    while (bytes.size() <= maxBytes) {
        const ssize_t got = ::read(fd.Get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw EFOpenError(FullPath(path));
        if (got == 0)
            break;
        const size_t before = bytes.size();
        bytes.append(chunk, static_cast<size_t>(got));
        const size_t nul = bytes.find(NUL, before);
        if (nul != std::string::npos) {
            bytes.resize(nul);
            break;
        }
    }
    if (bytes.size() > maxBytes)
        bytes.resize(maxBytes + 1);
    return bytes;
}

void SimulateSaveFailure(bool fail) {
    saveFailureSimulated = fail;
}

} // namespace sd
