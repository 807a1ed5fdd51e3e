// TStrings and the files of lines: splitting and joining, the list
// operations with their hooks, and loading and saving with their errors.
#include "codepage/CodePage_p.h"
#include "codepage/Cp932Codec.h"
#include "platform/Exceptions.h"
#include "platform/FileSave_p.h"
#include "platform/Strings.h"
#include "platform/Strings_p.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>

using namespace sd;

namespace {

using Lines = std::vector<std::string>;

// One row of the splitting table. The bytes are a std::string because two rows hold a NUL, which
// needs an explicit length. The name becomes part of the test's name, so it has to be unique and
// made of letters, digits or underscores.
struct SplitCase {
    const char* name;
    std::string bytes;
    Lines expected;
};

class SplitLinesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLinesTest, SplitsAtEveryKindOfBreak) {
    EXPECT_EQ(SplitLines(GetParam().bytes), GetParam().expected);
}

const std::string kanji = "\x8C\x9F\x8D\xF5"; // 検索

// A break ends an entry and does not begin another, so two breaks after a give a and one empty
// entry, and empty bytes give no entry at all. The NUL rows pass their lengths, 9 and 4, since a
// literal alone would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Table, SplitLinesTest,
    ::testing::Values(SplitCase{"Empty", "", {}}, SplitCase{"NoBreak", "abc", {"abc"}},
                      SplitCase{"CrLf", "a\r\nb\r\n", {"a", "b"}}, SplitCase{"Lf", "a\nb\n", {"a", "b"}},
                      SplitCase{"Cr", "a\rb\r", {"a", "b"}},
                      SplitCase{"Mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
                      SplitCase{"NoFinalBreak", "a\r\nb", {"a", "b"}},
                      SplitCase{"EmptyLineInside", "a\r\n\r\nc\r\n", {"a", "", "c"}},
                      SplitCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
                      SplitCase{"OnlyABreak", "\r\n", {""}}, SplitCase{"LoneCrAtEnd", "a\r", {"a"}},
                      SplitCase{"TwoBreaksAtEnd", "a\r\n\r\n", {"a", ""}},
                      SplitCase{"NulEndsText", std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}},
                      SplitCase{"NulFirst", std::string("\0abc", 4), {}},
                      SplitCase{"DoubleByte", kanji + "\r\n" + kanji, {kanji, kanji}}),
    [](const auto& info) { return std::string(info.param.name); });

// The last entry gets its break too. That keeps an empty list, which gives no bytes, apart from a
// list of one empty entry, which gives one break; SplitLines turns each back into the list it came
// from.
TEST(JoinLinesTest, PutsCrLfAfterEveryEntry) {
    EXPECT_EQ(JoinLines({}), "");
    EXPECT_EQ(JoinLines({""}), "\r\n");
    EXPECT_EQ(JoinLines({"a", "", kanji}), "a\r\n\r\n" + kanji + "\r\n");
}

// Records the hooks a control uses to mirror the list.
class TRecordingStrings : public TStrings {
public:
    std::string Log;

protected:
    void Inserted(int index) override { Log += "I" + std::to_string(index) + " "; }
    void Deleted(int index) override { Log += "D" + std::to_string(index) + " "; }
    // The two indexes stand side by side without a separator, so the log is clear only while they
    // have one digit each: a move from 2 to 0 reads M20.
    void Moved(int from, int to) override { Log += "M" + std::to_string(from) + std::to_string(to) + " "; }
    void Reset() override { Log += "R "; }
};

// The list goes from a, b to c, a, b with the insert, to b, c, a with the move and to b, a with
// the delete. Assign and Clear each report one Reset, not a Deleted or Inserted for every entry.
TEST(StringsTest, ChangesReachTheHooksAfterTheListChanged) {
    TRecordingStrings list;
    list.Add("a");
    list.Add("b");
    list.Insert(0, "c");
    list.Move(2, 0);
    EXPECT_EQ(list.Items(), (Lines{"b", "c", "a"}));
    list.Delete(1);
    list.Assign({"x", "y"});
    list.Clear();
    EXPECT_EQ(list.Log, "I0 I1 I0 M20 D1 R R ");
    EXPECT_EQ(list.Count(), 0);
    EXPECT_THROW(list.Delete(0), Exception);
    EXPECT_THROW(list.Insert(1, "z"), Exception);
}

TEST(StringsTest, EntriesLeaveOutWhatAFileOfLinesCannotHold) {
    TStrings list;
    list.Add(std::string("nul\0after", 9));
    list.Insert(0, "two\r\nlines");
    list.Assign({list[0], list[1], "lone\rcr\nlf"});
    EXPECT_EQ(list.Items(), (Lines{"twolines", "nulafter", "lonecrlf"}));
    // Looked up as it would be entered, so that entering it again finds it.
    EXPECT_EQ(list.IndexOf(std::string("NUL\0AFTER", 10)), 1);
}

TEST(StringsTest, IndexOfIgnoresOnlyAsciiLetterCase) {
    TStrings list;
    list.Assign({"abc", "String", "\x82\x60", kanji});
    EXPECT_EQ(list.IndexOf("ABC"), 0);
    EXPECT_EQ(list.IndexOf("sTRING"), 1);
    EXPECT_EQ(list.IndexOf(kanji), 3);
    // Full-width Ａ (0x82 0x60) and ａ (0x82 0x81) are different characters.
    EXPECT_EQ(list.IndexOf("\x82\x81"), -1);
    EXPECT_EQ(list.IndexOf("abcd"), -1);
    EXPECT_EQ(list.IndexOf(""), -1);
}

TEST(StringsTest, InUtf8IndexOfIgnoresTheCaseOfEveryLetter) {
    const TCodePageGuard guard(TCodePage::Utf8);
    TStrings list;
    // The last entry ends in a lead byte without its second byte. Accents count even though case
    // does not, so cafe does not find the first entry, while É matches é, both being two bytes
    // long.
    list.Assign({"café", "straße", "ΣΑΣ", "x\xC3"});
    // Only folding that keeps the length counts, so ß is not "ss"; a final
    // sigma folds as any sigma; a stray byte stays as it is.
    const std::pair<std::string, int> table[] = {
        {"CAFÉ", 0}, {"STRASSE", -1}, {"STRAßE", 1}, {"σας", 2}, {"X\xC3", 3}, {"cafe", -1},
    };
    for (const auto& [entry, index] : table)
        EXPECT_EQ(list.IndexOf(entry), index) << entry;
}

class FilesOfLinesTest : public ::testing::Test {
protected:
    // The failure switch is set through a free function and is not part of the fixture. GoogleTest
    // runs TearDown after a failed assertion too, so the setting does not reach the next test.
    void TearDown() override { SimulateSaveFailure(false); }

    std::string Path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }
    // The folder as the file system names it, links resolved.
    std::string FullPathOf(const char* name) const {
        // canonicalPath gives an empty string for a path that does not exist, so only the folder
        // is resolved and the name is joined on afterwards. That way it also works for a missing
        // file.
        return QDir(QDir(dir.path()).canonicalPath()).filePath(name).toStdString();
    }
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::string OpenMessage(const std::string& fullPath) {
        return Cp932(u8"ファイル ") + Utf8ToCp932(fullPath) + Cp932(u8" は開けません");
    }
    static std::string CreateMessage(const std::string& fullPath) {
        return Cp932(u8"ファイル ") + Utf8ToCp932(fullPath) + Cp932(u8" を作成できません");
    }

    QTemporaryDir dir;
};

TEST_F(FilesOfLinesTest, LoadReplacesTheEntriesAndSaveWritesCrLf) {
    const std::string path = Path("Find.txt");
    // Four breaks of three kinds: LF, CR, CR and CR LF. The first two stand together and leave an
    // empty entry between them, and the save writes all four back as CR LF.
    Write(path, "one\n\rthree\r" + kanji + "\r\n");
    TStrings list;
    list.Add("old");
    list.LoadFromFile(path);
    EXPECT_EQ(list.Items(), (Lines{"one", "", "three", kanji}));

    list.SaveToFile(path);
    EXPECT_EQ(Read(path), "one\r\n\r\nthree\r\n" + kanji + "\r\n");
    list.Clear();
    list.SaveToFile(path);
    EXPECT_EQ(Read(path), "");
    EXPECT_FALSE(QDir(dir.path()).entryList(QDir::Files).size() > 1) << "a temporary file was left";
}

TEST_F(FilesOfLinesTest, LoadRaisesOpenErrorWithTheFullPath) {
    TStrings list;
    list.Add("kept");
    // A missing file, given by a relative path; and a folder.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    try {
        list.LoadFromFile("missing.txt");
        FAIL() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), OpenMessage(FullPathOf("missing.txt")));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromUtf8("フォルダ")));
    try {
        list.LoadFromFile(Path("フォルダ"));
        FAIL() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), OpenMessage(FullPathOf("フォルダ")));
    }
    // Both loads failed, and neither may cost the list its old entries.
    EXPECT_EQ(list.Items(), Lines{"kept"});
}

TEST_F(FilesOfLinesTest, FailedWriteLeavesTheOldFileWhole) {
    const std::string path = Path("Find.txt");
    Write(path, "old\r\n");
    TStrings list;
    list.Assign({"new"});
    SimulateSaveFailure(true);
    try {
        list.SaveToFile(path);
        FAIL() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), CreateMessage(FullPathOf("Find.txt")));
    }
    // The new bytes must not reach the path unless the whole save succeeds.
    EXPECT_EQ(Read(path), "old\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Find.txt"});
}

// What reading a file of lines comes to, for each kind of thing at the path.
TEST_F(FilesOfLinesTest, ReadingTellsWhatItCameTo) {
    Write(Path("lines"), "a\r\nb\r\n");
    Write(Path("nul"), std::string("a\r\n\0b\r\n", 7));
    // The size limit is inclusive: a file of exactly MaxFileBytes is read, and one byte more makes
    // it unreadable with no entries, not a shortened list.
    Write(Path("limit"), std::string(TStrings::MaxFileBytes, 'x'));
    Write(Path("past"), std::string(TStrings::MaxFileBytes + 1, 'x'));
    // Nobody writes to this FIFO, so opening it for reading the plain way would block; the reader
    // has to turn it down without waiting.
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("nowhere", Path("dangling").c_str()), 0);
    const struct {
        const char* Name;
        TLinesOutcome Outcome;
        Lines Entries;
    } cases[] = {
        {"lines", TLinesOutcome::Read, {"a", "b"}},
        {"nul", TLinesOutcome::EndsAtNul, {"a"}},
        {"limit", TLinesOutcome::Read, {std::string(TStrings::MaxFileBytes, 'x')}},
        {"past", TLinesOutcome::Unreadable, {}},
        {"missing", TLinesOutcome::Missing, {}},
        {"fifo", TLinesOutcome::Unreadable, {}},
        {"dangling", TLinesOutcome::Unreadable, {}},
        {".", TLinesOutcome::Unreadable, {}},
    };
    for (const auto& c : cases) {
        const TLinesFile file = ReadLinesFile(Path(c.Name));
        EXPECT_EQ(file.Outcome, c.Outcome) << c.Name;
        // EXPECT_TRUE keeps a failure from printing both lists, one of which holds an entry of
        // MaxFileBytes characters.
        EXPECT_TRUE(file.Lines == c.Entries) << c.Name;
    }
}

// The save replaces only a regular file, and never through a link that
// leads nowhere.
TEST_F(FilesOfLinesTest, SaveWritesOnlyOverARegularFile) {
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("nowhere", Path("dangling").c_str()), 0);
    TStrings list;
    list.Add("a");
    for (const char* name : {"fifo", "dangling"}) {
        EXPECT_THROW(list.SaveToFile(Path(name)), EFCreateError) << name;
    }
    struct stat info {};
    ASSERT_EQ(::stat(Path("fifo").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    // A plain write through the dangling link would have created its target.
    EXPECT_FALSE(QFileInfo::exists(Path("nowhere").c_str()));
}

// A file with a second hard link is rewritten in place; a failed rewrite
// puts the old bytes back and leaves no copy of them.
TEST_F(FilesOfLinesTest, FailedRewriteInPlacePutsTheOldBytesBack) {
    const std::string path = Path("Find.txt");
    Write(path, "old\r\n");
    // The second link shows how the file was written: replacing Find.txt by a new file would leave
    // link with the old contents, so the reads below go through link.
    ASSERT_EQ(::link(path.c_str(), Path("link").c_str()), 0);
    TStrings list;
    // This takes 25 bytes with its break against the old 5, so undoing a rewrite that got that far
    // also means cutting the file back to its old length.
    list.Assign({"a much longer new entry"});
    SimulateSaveFailure(true);
    EXPECT_THROW(list.SaveToFile(path), EFCreateError);
    EXPECT_EQ(Read(Path("link")), "old\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"Find.txt", "link"}));
    SimulateSaveFailure(false);
    list.SaveToFile(path);
    EXPECT_EQ(Read(Path("link")), "a much longer new entry\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"Find.txt", "link"}));
}

TEST_F(FilesOfLinesTest, FileThatCannotBeCreatedRaisesCreateError) {
    // A regular file where the folder should be: even root cannot create it.
    Write(Path("plain"), "x");
    TStrings list;
    list.Add("a");
    try {
        list.SaveToFile(Path("plain") + "/Find.txt");
        FAIL() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), CreateMessage(FullPathOf("plain") + "/Find.txt"));
    }
}

} // namespace
