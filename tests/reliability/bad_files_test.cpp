// Bad files at start-up: Readme.txt and Find.txt missing, empty, a folder,
// unreadable, binary noise, invalid code page 932, NUL bytes, lone CR or
// LF, one line of 50 MB, a million lines, and past the memo's limit. Each
// gives its error box or its content, the window still shows and closes,
// and the close writes Find.txt only as it should: never over a history
// that was not taken in whole.
#include "FileOfLinesReference.h"
#include "Unprivileged.h"
#include "tests/app/FrameFixture.h"

#include "platform/Memo_p.h"
#include "platform/Strings.h"

#include <sys/stat.h>

#include <functional>
#include <random>

using namespace sd;

namespace {

namespace fs = std::filesystem;

enum class TShape { Missing, File, Folder, Unreadable };

struct TBadFile {
    const char* Name;
    TShape Shape;
    std::function<std::string()> Bytes; // the file's bytes, for a file
    int32_t TextLimit = TMemo::MaxTextBytes;
};

// Kept small where the size does not matter; a lowered memo limit stands
// in for the real one of 128 MiB.
constexpr int32_t LowTextLimit = 4096;
constexpr size_t NoiseBytes = 64 * 1024;
constexpr unsigned NoiseSeed = 932;
constexpr size_t LongLineBytes = 50 * 1024 * 1024;
constexpr int ManyLineCount = 1000 * 1000;

std::string Noise() {
    // Every byte but NUL, which has a case of its own.
    std::mt19937 random(NoiseSeed);
    std::uniform_int_distribution<int> byte(1, 255);
    std::string bytes(NoiseBytes, ' ');
    for (char& c : bytes)
        c = static_cast<char>(byte(random));
    return bytes;
}

std::string ManyLines() {
    std::string bytes;
    for (int i = 0; i < ManyLineCount; ++i)
        bytes += "line " + std::to_string(i) + "\r\n";
    return bytes;
}

const std::vector<TBadFile>& BadFiles() {
    static const std::vector<TBadFile> files{
        {"Missing", TShape::Missing, nullptr},
        {"Empty", TShape::File, [] { return std::string(); }},
        {"Folder", TShape::Folder, nullptr},
        {"Unreadable", TShape::Unreadable, [] { return std::string("secret\r\n"); }},
        {"BinaryNoise", TShape::File, Noise},
        // Lead bytes without a trail byte, before a break, a control byte
        // or the end; bytes that begin no character.
        {"InvalidCp932", TShape::File,
         [] { return std::string("\x81\x7F\x82\r\n\x80\xA0\xFD\xFE\xFF\x9F\x09\xE0"); }},
        {"NulBytes", TShape::File, [] { return std::string("before\0after\r\nmore\0", 20); }},
        {"LoneCr", TShape::File, [] { return std::string("one\rtwo\r\rfour\r"); }},
        {"LoneLf", TShape::File, [] { return std::string("one\ntwo\n\nfour\n"); }},
        {"MixedBreaks", TShape::File, [] { return std::string("a\n\rb\r\n\nc\r"); }},
        {"LineOf50MB", TShape::File, [] { return std::string(LongLineBytes, 'x'); }},
        {"MillionLines", TShape::File, ManyLines},
        {"AtTheMemoLimit", TShape::File, [] { return std::string(LowTextLimit, 'a'); }, LowTextLimit},
        {"PastTheMemoLimit", TShape::File, [] { return std::string(LowTextLimit + 1, 'a'); }, LowTextLimit},
        // Within the limit as read, past it once every LF becomes CR LF.
        {"BreaksPastTheMemoLimit", TShape::File, [] { return std::string(LowTextLimit / 2 + 1, '\n'); },
         LowTextLimit},
    };
    return files;
}

// The two files of the program folder when they are sound.
const char* const GoodText = "a String\r\nand more\r\n";
const char* const GoodHistory = "alpha\r\n\r\nbeta\r\n";
const char* const InsideFolder = "inside";

// The memo shows decoded text: bytes survive except that a code defined
// twice comes back as its preferred form.
std::string AsMemoShowsIt(const std::string& bytes) {
    return Utf16ToCp932(Cp932ToUtf16(WithCrLf(bytes)));
}

struct TCase {
    const char* Target; // "Readme.txt" or "Find.txt"
    TBadFile File;
};

std::string CaseName(const ::testing::TestParamInfo<TCase>& info) {
    return std::string(info.param.Target[0] == 'R' ? "Readme_" : "Find_") + info.param.File.Name;
}

std::vector<TCase> Cases(const char* target) {
    std::vector<TCase> cases;
    for (const TBadFile& file : BadFiles())
        cases.push_back({target, file});
    return cases;
}

class BadFileTest : public FrameFixture, public ::testing::WithParamInterface<TCase> {
protected:
    void TearDown() override {
        SetMemoTextLimit(TMemo::MaxTextBytes);
        FrameFixture::TearDown();
    }

    // Puts the file in place and returns its bytes, if it has any.
    std::optional<std::string> Place(const char* name, const TBadFile& file) {
        switch (file.Shape) {
        case TShape::Missing:
            return std::nullopt;
        case TShape::Folder:
            fs::create_directory(Folder / name);
            WriteFile(std::string(name) + "/" + InsideFolder, "kept");
            return std::nullopt;
        case TShape::File:
        case TShape::Unreadable: {
            std::string bytes = file.Bytes();
            WriteFile(name, bytes);
            if (file.Shape == TShape::Unreadable)
                ::chmod(Path(name).c_str(), 0);
            return bytes;
        }
        }
        return std::nullopt;
    }

    // The file as it is now; an unreadable one is made readable first.
    std::optional<std::string> Contents(const char* name, TShape shape) {
        if (shape == TShape::Unreadable)
            ::chmod(Path(name).c_str(), S_IRUSR | S_IWUSR);
        if (shape == TShape::Folder)
            return ReadFile(std::string(name) + "/" + InsideFolder);
        return ReadFile(name);
    }
};

TEST_P(BadFileTest, GivesItsOutcomeAndTheCloseDamagesNothing) {
    const TCase& c = GetParam();
    if (c.File.Shape == TShape::Unreadable)
        SD_RUN_UNPRIVILEGED();
    const bool badText = std::string(c.Target) == "Readme.txt";
    const TBadFile goodText{"", TShape::File, [] { return std::string(GoodText); }};
    const TBadFile goodHistory{"", TShape::File, [] { return std::string(GoodHistory); }};
    const TBadFile& text = badText ? c.File : goodText;
    const TBadFile& history = badText ? goodHistory : c.File;
    const std::optional<std::string> textBytes = Place("Readme.txt", text);
    const std::optional<std::string> historyBytes = Place("Find.txt", history);
    const std::optional<std::string> textBefore = Contents("Readme.txt", text.Shape);
    const std::optional<std::string> historyBefore = Contents("Find.txt", history.Shape);
    if (text.Shape == TShape::Unreadable)
        ::chmod(Path("Readme.txt").c_str(), 0);
    if (history.Shape == TShape::Unreadable)
        ::chmod(Path("Find.txt").c_str(), 0);
    SetMemoTextLimit(c.File.TextLimit);

    Start();

    // What start-up should have done.
    std::vector<std::string> errors;
    const bool textRead = text.Shape == TShape::File;
    const bool textFits = textRead && WithCrLf(*textBytes).size() <= static_cast<size_t>(MemoTextLimit());
    if (!textRead)
        errors.push_back(U8(u8"ファイル ") + Path("Readme.txt") + U8(u8" は開けません"));
    else if (!textFits)
        errors.push_back(U8(u8"文字列の大きさが メモ の制限を越えました"));
    // A history that a NUL byte cuts short is refused as an unreadable one
    // is: the close would otherwise write its head over the rest. So is one
    // past the bound of a history file.
    const bool historyRead = textFits && history.Shape == TShape::File &&
                             historyBytes->find('\0') == std::string::npos &&
                             historyBytes->size() <= static_cast<size_t>(TStrings::MaxFileBytes);
    if (textFits && !historyRead)
        errors.push_back(U8(u8"ファイル ") + Path("Find.txt") + U8(u8" は開けません"));
    EXPECT_EQ(Errors, errors);
    if (textFits)
        EXPECT_TRUE(Form->Memo1->Text() == AsMemoShowsIt(*textBytes)) << "the memo's text differs";
    else
        EXPECT_EQ(Form->Memo1->Text(), "Memo1");
    const std::vector<std::string> entries =
        historyRead ? LinesOf(*historyBytes) : std::vector<std::string>{};
    EXPECT_TRUE(Form->FindDialogBox1->FindItems()->Items() == entries) << "the find history differs";
    EXPECT_TRUE(Form->ReplaceDialogBox1->FindItems()->Items() == entries);
    EXPECT_TRUE(Form->ReplaceDialogBox1->ReplaceItems()->Items() == entries);

    Form->Widget()->close();
    QApplication::processEvents();
    EXPECT_FALSE(Form->Visible());
    EXPECT_EQ(Errors, errors) << "the close reported an error";

    // The text is never written; the history at every close, with CR LF
    // breaks, when it was read or when there was none to lose.
    EXPECT_TRUE(Contents("Readme.txt", text.Shape) == textBefore) << "Readme.txt changed";
    std::optional<std::string> historyAfter = historyBefore;
    if (historyRead) {
        historyAfter = "";
        for (const std::string& entry : entries)
            *historyAfter += entry + "\r\n";
    } else if (history.Shape == TShape::Missing) {
        historyAfter = "";
    }
    EXPECT_TRUE(Contents("Find.txt", history.Shape) == historyAfter) << "Find.txt is not as it should be";
}

INSTANTIATE_TEST_SUITE_P(Text, BadFileTest, ::testing::ValuesIn(Cases("Readme.txt")), CaseName);
INSTANTIATE_TEST_SUITE_P(History, BadFileTest, ::testing::ValuesIn(Cases("Find.txt")), CaseName);

} // namespace
