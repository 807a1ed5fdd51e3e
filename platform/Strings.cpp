/*
 * Edits an in-memory list of byte strings and carries it to and from files of lines. Text enters
 * the list through Insert or Assign, both of which strip NUL, CR and LF, so JoinLines can write
 * the entries and SplitLines gets the same ones back. Each edit changes FItems first and then
 * calls its hook, so an override sees the new list. ReadLinesFile also stamps the file's state,
 * which SaveSharedToFile later compares under the lock to choose between a plain write and a
 * merge.
 */
#include "Strings.h"

#include "Exceptions.h"
#include "FileRead_p.h"
#include "FileSave_p.h"
#include "Strings_p.h"
#include "codepage/CodePage.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <unordered_set>

namespace sd {

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char NUL = '\0';

// Folding keeps a text's length: texts of other lengths are never folded.
bool SameIgnoringCase(const std::string& a, const std::string& foldedB) {
    return a.size() == foldedB.size() && CaseFolded(a) == foldedB;
}

TFileStamp StampOf(const struct stat& info) {
    constexpr int64_t NsPerSecond = 1'000'000'000;
    // Seconds and nanoseconds join into one count: 2 s and 5 ns give 2000000005.
    return TFileStamp{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                      static_cast<int64_t>(info.st_size),
                      static_cast<int64_t>(info.st_mtim.tv_sec) * NsPerSecond + info.st_mtim.tv_nsec};
}

[[noreturn]] void IndexError(int index) {
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}

// s as an entry: without the bytes that a file of lines cannot hold.
std::string AsEntry(const std::string& s) {
    std::string entry = s;
    std::erase_if(entry, [](char c) { return c == NUL || c == CR || c == LF; });
    return entry;
}

} // namespace

const std::string& TStrings::Strings(int index) const {
    if (index < 0 || index >= Count())
        IndexError(index);
    return FItems[static_cast<size_t>(index)];
}

int TStrings::IndexOf(const std::string& s) const {
    // Cleaned and folded once, before the loop, so that a search for "a\nb" finds the entry "ab".
    const std::string entry = CaseFolded(AsEntry(s));
    for (int i = 0; i < Count(); ++i)
        if (SameIgnoringCase(FItems[static_cast<size_t>(i)], entry))
            return i;
    return -1;
}

void TStrings::Insert(int index, const std::string& s) {
    if (index < 0 || index > Count())
        IndexError(index);
    FItems.insert(FItems.begin() + index, AsEntry(s));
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
    // The target index counts in the list after the removal: moving 0 to 2 in A, B, C gives B, C,
    // A.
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
    for (std::string& item : items)
        item = AsEntry(item);
    FItems = std::move(items);
    Reset();
}

void TStrings::LoadFromFile(const std::string& path) {
    TLinesFile file = ReadLinesFile(path);
    // A file that ends at a NUL still loads, with the lines before it. The throw comes before
    // Assign, so a failed load leaves the old entries in place.
    if (file.Outcome == TLinesOutcome::Missing || file.Outcome == TLinesOutcome::Unreadable)
        throw EFOpenError(FullPath(path));
    Assign(std::move(file.Lines));
}

void TStrings::SaveToFile(const std::string& path) const {
    if (!SaveFileContent(path, JoinLines(FItems)))
        throw EFCreateError(FullPath(path));
}

void TStrings::SaveSharedToFile(const std::string& path, const TLinesFile& loaded) const {
    using TKind = TSaveChoice::TKind;
    // Runs on the file that SaveLockedFileContent hands over, so the comparison, the read and the
    // merge concern one state of it. A load that left no stamp, as when the file was missing,
    // leads to the merge if a file is there now.
    const auto choose = [&](const TLockedFile& file) -> TSaveChoice {
        // Nothing there, or the file as it was loaded: ours as it stands.
        if (file.Fd < 0 || (loaded.Stamp && *loaded.Stamp == StampOf(file.Info)))
            return {TKind::Write, JoinLines(FItems)};
        // Another program has saved it since the load. What cannot be read
        // whole is not merged: written over, its rest would be lost.
        const TFileBytes now = ReadOpenFile(file.Fd, MaxFileBytes);
        if (now.Outcome != TReadOutcome::Read || now.EndsAtNul || now.Bytes.size() > MaxFileBytes)
            return {TKind::Fail, {}};
        // Merging works on a copy: the entries added here reach the file, but not this list or its
        // hooks.
        std::vector<std::string> merged = FItems;
        std::unordered_set<std::string> present;
        // Equal folded for two entries that IndexOf takes for one.
        for (const std::string& item : FItems)
            present.insert(CaseFolded(item));
        // The insert fails for a line already seen, so repeats within the file drop out too: a
        // list of "Foo" and a file of "foo", "bar", "BAR" give "Foo", "bar". Repeats in the list
        // itself stay.
        for (std::string& line : SplitLines(now.Bytes))
            if (present.insert(CaseFolded(line)).second)
                merged.push_back(std::move(line));
        return {TKind::Write, JoinLines(merged)};
    };
    if (!SaveLockedFileContent(path, choose))
        throw EFCreateError(FullPath(path));
}

TLinesFile ReadLinesFile(const std::string& path) {
    const TFileBytes file = ReadRegularFile(path, TStrings::MaxFileBytes);
    TLinesFile lines;
    if (file.Outcome == TReadOutcome::Missing)
        lines.Outcome = TLinesOutcome::Missing;
    // Outcome keeps its default, Unreadable, for a file that is too long, and no lines or stamp
    // are returned.
    if (file.Outcome != TReadOutcome::Read || file.Bytes.size() > TStrings::MaxFileBytes)
        return lines;
    lines.Outcome = file.EndsAtNul ? TLinesOutcome::EndsAtNul : TLinesOutcome::Read;
    lines.Lines = SplitLines(file.Bytes);
    lines.Stamp = StampOf(file.Info);
    return lines;
}

std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    // Without a NUL, find gives npos, the largest size_t, and min falls back to the size.
    const size_t end = std::min(bytes.find(NUL), bytes.size());
    size_t start = 0;
    for (size_t i = 0; i < end; ++i) {
        if (bytes[i] != CR && bytes[i] != LF)
            continue;
        lines.push_back(bytes.substr(start, i - start));
        // Steps over the LF of a CR LF pair, which would otherwise add an empty line: "a\r\n\nb"
        // gives "a", "", "b".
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
        // The last line gets a break too, without which a final empty entry would be lost on
        // reading.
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
    TFileBytes file = ReadRegularFile(path, maxBytes);
    if (file.Outcome != TReadOutcome::Read)
        throw EFOpenError(FullPath(path));
    // A member is not moved implicitly on return, so the move spares a copy of the text.
    return std::move(file.Bytes);
}

} // namespace sd
