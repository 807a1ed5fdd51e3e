// TStrings and the files of lines: splitting and joining, the list
// operations with their hooks, and loading and saving with their errors.
#include "codepage/Cp932Codec.h"
#include "platform/Exceptions.h"
#include "platform/FileSave_p.h"
#include "platform/Strings.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace sd;

namespace {

using Lines = std::vector<std::string>;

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
    void Moved(int from, int to) override { Log += "M" + std::to_string(from) + std::to_string(to) + " "; }
    void Reset() override { Log += "R "; }
};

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

class FilesOfLinesTest : public ::testing::Test {
protected:
    void TearDown() override { SimulateSaveFailure(false); }

    std::string Path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }
    // The folder as the file system names it, links resolved.
    std::string FullPathOf(const char* name) const {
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
    EXPECT_EQ(Read(path), "old\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Find.txt"});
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
