// TStrings: an ordered list of code page 932 byte strings. The history lists
// of the dialogs are the combo boxes' own TStrings; the bytes are the master
// copy, a combo box only shows their decoded text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sd {

class TStrings {
public:
    TStrings() = default;
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;
    virtual ~TStrings() = default;

    int Count() const { return static_cast<int>(FItems.size()); }
    const std::string& Strings(int index) const;
    const std::string& operator[](int index) const { return Strings(index); }
    const std::vector<std::string>& Items() const { return FItems; }

    // First entry equal to s when ASCII letter case is ignored, else -1.
    int IndexOf(const std::string& s) const;

    void Add(const std::string& s) { Insert(Count(), s); }
    void Insert(int index, const std::string& s);
    void Move(int from, int to);
    void Delete(int index);
    void Clear();
    // Replaces all entries at once.
    void Assign(std::vector<std::string> items);

    // Files of lines: entries split at CR, LF or CR LF; a final break adds no
    // entry; an empty line is an empty entry; a NUL byte ends the text.
    // Raises EFOpenError with the full path when the file cannot be read.
    void LoadFromFile(const std::string& path);
    // Writes each entry followed by CR LF through a temporary file and a
    // rename, so a failed write leaves the old file whole. Raises
    // EFCreateError with the full path when the file cannot be written.
    void SaveToFile(const std::string& path) const;

protected:
    // Hooks for a control that shows the list; called after each change.
    virtual void Inserted(int /*index*/) {}
    virtual void Deleted(int /*index*/) {}
    virtual void Moved(int /*from*/, int /*to*/) {}
    virtual void Reset() {}

private:
    std::vector<std::string> FItems;
};

// The pure halves of LoadFromFile / SaveToFile, kept apart for tests and fuzzing.
std::vector<std::string> SplitLines(const std::string& bytes);
std::string JoinLines(const std::vector<std::string>& lines);

// The full path of a file as the error messages name it (UTF-8).
std::string FullPath(const std::string& path);
// The file's bytes up to its first NUL byte, at most maxBytes + 1 of them
// (so a caller sees that the text is too long). Raises EFOpenError with the
// full path when the file cannot be read (missing, a folder, unreadable).
std::string ReadTextFile(const std::string& path, size_t maxBytes);

// For tests: while set, SaveToFile fails after writing its temporary file,
// as a full disk would, and the old file stays whole.
void SimulateSaveFailure(bool fail);

} // namespace sd
