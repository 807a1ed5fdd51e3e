// Files of lines and the memo's text, from any bytes: the reader behind
// Find.txt (TStrings::LoadFromFile) and the memo's loading of Readme.txt.
// Checked against the format rules, written apart from the program's own
// reader: the text ends at its first NUL byte, CR LF, lone CR and lone LF
// all end a line, a final break adds no line; the memo shows every break as
// CR LF and keeps every byte, except that a code defined twice by code page
// 932 becomes its preferred form; its line offsets agree with its text; a
// text past the limit is refused and leaves the memo as it was.
//
// The memo needs Qt: one QApplication on the offscreen platform serves
// every input.
#include "fuzz/FuzzCheck.h"
#include "codepage/Cp932Codec.h"
#include "platform/Exceptions.h"
#include "platform/Memo.h"
#include "platform/Memo_p.h"
#include "platform/Strings.h"
#include "platform/Strings_p.h"
#include "tests/reliability/FileOfLinesReference.h"

#include <QApplication>

#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

using namespace sd;

namespace {

// Small, so that inputs reach past it as well as stay within it.
constexpr int32_t FuzzTextLimit = 2048;

// A file that the readers can open by name: a memory file seen through /proc.
class TMemoryFile {
public:
    TMemoryFile() : FFd(::memfd_create("fuzz-input", 0)), FPath("/proc/self/fd/" + std::to_string(FFd)) {}
    ~TMemoryFile() { ::close(FFd); }
    TMemoryFile(const TMemoryFile&) = delete;
    TMemoryFile& operator=(const TMemoryFile&) = delete;

    const std::string& Write(const std::string& bytes) {
        FUZZ_CHECK(::ftruncate(FFd, 0) == 0);
        FUZZ_CHECK(::pwrite(FFd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()));
        return FPath;
    }

private:
    int FFd;
    std::string FPath;
};

TMemo* memo = nullptr;
TMemoryFile* file = nullptr;

void CheckLines(const std::string& path, const std::string& text) {
    TStrings list;
    list.LoadFromFile(path);
    const std::vector<std::string> lines = LinesOf(text);
    FUZZ_CHECK(list.Items() == lines);
    FUZZ_CHECK(SplitLines(JoinLines(lines)) == lines);
}

void CheckMemo(const std::string& path, const std::string& text) {
    const std::string before = memo->Text();
    const std::string shown = Utf16ToCp932(Cp932ToUtf16(text));
    try {
        memo->Lines().LoadFromFile(path);
    } catch (const EOutOfResources&) {
        FUZZ_CHECK(shown.size() > static_cast<size_t>(MemoTextLimit()));
        FUZZ_CHECK(memo->Text() == before);
        return;
    }
    FUZZ_CHECK(shown.size() <= static_cast<size_t>(MemoTextLimit()));
    FUZZ_CHECK(memo->Text() == shown);
    FUZZ_CHECK(memo->TextLength() == static_cast<int32_t>(shown.size()));
    FUZZ_CHECK(memo->SelStart() == 0 && memo->SelLength() == 0);
    // One line more than breaks, each starting right after its break.
    int32_t line = 0;
    for (size_t start = 0;; ++line) {
        FUZZ_CHECK(memo->LineIndex(line) == static_cast<int32_t>(start));
        FUZZ_CHECK(memo->LineFromChar(static_cast<int32_t>(start)) == line);
        const size_t end = shown.find("\r\n", start);
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    FUZZ_CHECK(memo->Lines().Count() == line + 1);
    // A caret put anywhere lands on a character's start, never past it, and
    // a selection from there stays inside the text.
    for (int32_t offset = 0; offset <= memo->TextLength(); offset += 7) {
        memo->SetSelStart(offset);
        const int32_t start = memo->SelStart();
        FUZZ_CHECK(start <= offset && start >= 0);
        memo->SetSelLength(5);
        FUZZ_CHECK(memo->SelStart() == start);
        FUZZ_CHECK(start + memo->SelLength() <= memo->TextLength());
        FUZZ_CHECK(memo->SelText() ==
                   shown.substr(static_cast<size_t>(start), static_cast<size_t>(memo->SelLength())));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    new QApplication(*argc, *argv); // lives as long as the process
    memo = new TMemo(nullptr);
    file = new TMemoryFile;
    SetMemoTextLimit(FuzzTextLimit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string& path = file->Write(bytes);
    const std::string text = WithCrLf(bytes);
    CheckLines(path, text);
    CheckMemo(path, text);
    return 0;
}
