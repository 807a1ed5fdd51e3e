// TStrings: an ordered list of byte strings in the system's code page. The
// history lists of the dialogs are the combo boxes' own TStrings; the bytes
// are the master copy, a combo box only shows their decoded text.
#pragma once

#include "platform/platform_export.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sd {

struct TLinesFile;

class SD_PLATFORM_EXPORT TStrings {
public:
    // The largest file of lines that LoadFromFile reads. A history that a
    // person types never comes near it, and the reliability tests' million
    // entries (13 MB) stay below it; the three history lists of the dialogs
    // still fit in memory at this size.
    static constexpr size_t MaxFileBytes = 16 * 1024 * 1024;

    TStrings() = default;
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;
    virtual ~TStrings() = default;

    int Count() const { return static_cast<int>(FItems.size()); }
    const std::string& Strings(int index) const;
    const std::string& operator[](int index) const { return Strings(index); }
    const std::vector<std::string>& Items() const { return FItems; }

    // First entry equal to s when case is ignored as the system's code page
    // ignores it (CaseFolded: ASCII letters in code page 932, "É" and "é"
    // too in UTF-8), else -1; s is compared as it would be entered.
    int IndexOf(const std::string& s) const;

    // An entry is one line of a file of lines: the NUL, CR and LF bytes
    // that such a file cannot hold are left out of every entry that enters.
    void Add(const std::string& s) { Insert(Count(), s); }
    void Insert(int index, const std::string& s);
    void Move(int from, int to);
    void Delete(int index);
    void Clear();
    // Replaces all entries at once.
    void Assign(std::vector<std::string> items);

    // Files of lines: entries split at CR, LF or CR LF; a final break adds no
    // entry; an empty line is an empty entry; a NUL byte ends the text.
    // Raises EFOpenError with the full path when the file cannot be read
    // (see ReadLinesFile).
    void LoadFromFile(const std::string& path);
    // Writes each entry followed by CR LF, keeping the file's owner, mode
    // and attributes; a failed write leaves the old file whole. Only a
    // regular file is replaced. Raises EFCreateError with the full path
    // when the file cannot be written.
    void SaveToFile(const std::string& path) const;
    // SaveToFile for a file of lines that other programs save as well (a
    // history they share), loaded as `loaded`: the save holds an exclusive
    // flock on the file while it reads and writes it. The file is always
    // written, also with a list still as loaded. When another program has
    // written the file since the load, the list's entries come first, then
    // the file's that the list lacks (by IndexOf) in the file's order.
    // Raises EFCreateError also when that file cannot be read whole.
    void SaveSharedToFile(const std::string& path, const TLinesFile& loaded) const;

protected:
    // Hooks for a control that shows the list; called after each change.
    virtual void Inserted(int /*index*/) {}
    virtual void Deleted(int /*index*/) {}
    virtual void Moved(int /*from*/, int /*to*/) {}
    virtual void Reset() {}

private:
    std::vector<std::string> FItems;
};

// What reading a file of lines came to.
enum class TLinesOutcome {
    Read,       // every line of the file
    Missing,    // nothing at the path
    Unreadable, // not a regular file, no access, a read error, or past MaxFileBytes
    EndsAtNul,  // the lines before a NUL byte; the bytes after it were not taken in
};

// One state of a file: a save by rename gives the path a new inode, one in
// place changes the size or the modification time.
struct TFileStamp {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Size = 0;
    int64_t ModifiedNs = 0;
    // Written out: the installed headers stay C++17.
    bool operator==(const TFileStamp& other) const {
        return Device == other.Device && Inode == other.Inode && Size == other.Size &&
               ModifiedNs == other.ModifiedNs;
    }
    bool operator!=(const TFileStamp& other) const { return !(*this == other); }
};

struct SD_PLATFORM_EXPORT TLinesFile {
    TLinesOutcome Outcome = TLinesOutcome::Unreadable;
    std::vector<std::string> Lines;
    // The file as it was read; none when nothing was read.
    std::optional<TFileStamp> Stamp;
};

// Reads a file of lines as LoadFromFile does, returning what it came to
// instead of raising, so that a caller can decide what a later save may do.
SD_PLATFORM_EXPORT TLinesFile ReadLinesFile(const std::string& path);

// The full path of a file as the error messages name it: bytes, as the
// file system names the file.
SD_PLATFORM_EXPORT std::string FullPath(const std::string& path);
// The file's bytes up to its first NUL byte, at most maxBytes + 1 of them
// (so a caller sees that the text is too long). Only a regular file is
// read, and opening it never blocks. Raises EFOpenError with the full path
// when the file cannot be read (missing, a folder, a FIFO or device,
// unreadable).
SD_PLATFORM_EXPORT std::string ReadTextFile(const std::string& path, size_t maxBytes);

} // namespace sd
