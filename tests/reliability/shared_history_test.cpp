// One Find.txt kept by several programs at once: two windows of the
// program closing in either order, entries that another program adds while
// ours runs, a close that has to wait for another program's lock, and a
// close that adds nothing, which writes the history all the same.
#include "tests/app/FrameFixture.h"

#include "codepage/CodePage_p.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

using namespace sd;

namespace {

namespace fs = std::filesystem;

constexpr const char* History = "alpha\r\nbeta\r\n";

class SharedHistoryTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        WriteFile("Readme.txt", "text\r\n");
        WriteFile("Find.txt", History);
    }
    void TearDown() override {
        Other.reset();
        FrameFixture::TearDown();
    }

    // A second window of the program over the same folder, as a second
    // instance would be.
    TFrameForm& StartOther() {
        Other = std::make_unique<TFrameForm>(Application);
        Application->Guard([this] { Other->Show(); });
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Other->Widget()));
        return *Other;
    }

    // The user searches for text with "add to the history" ticked.
    static void AddToFindHistory(TFrameForm& form, const std::string& text) {
        Click(form.Button1);
        TFindDialogBox& dialog = *form.FindDialogBox1;
        if (!dialog.FOption())
            ClickIndicator(Controls(dialog).FindAddCheck->Widget());
        Type(Controls(dialog).FindCombo->EditWidget(), text);
        Click(Controls(dialog).FindNextButton);
        ASSERT_EQ(dialog.FindItems()->Strings(0), text);
    }

    // Closes a window as its close button would.
    static void CloseWindow(TFrameForm& form) {
        form.Widget()->close();
        QApplication::processEvents();
        EXPECT_FALSE(form.Visible());
    }

    // Another program at work on the folder's files.
    void RunShell(const std::string& command) const {
        const std::string inFolder = "cd '" + Folder.string() + "' && " + command;
        ASSERT_EQ(std::system(inFolder.c_str()), 0) << command;
    }

    struct stat StatOf(const std::string& name) const {
        struct stat info {};
        EXPECT_EQ(::stat(Path(name).c_str(), &info), 0);
        return info;
    }

    std::unique_ptr<TFrameForm> Other;
};

struct TCloseOrder {
    const char* Name;
    bool FirstClosesFirst;
    const char* Expected;
};

void PrintTo(const TCloseOrder& c, std::ostream* out) {
    *out << c.Name;
}

class TwoWindowsTest : public SharedHistoryTest, public ::testing::WithParamInterface<TCloseOrder> {};

// The window that closes last puts its own entries first and keeps those
// that the first one saved.
TEST_P(TwoWindowsTest, NeitherWindowLosesTheOthersEntries) {
    TFrameForm& first = Start();
    TFrameForm& second = StartOther();
    AddToFindHistory(first, "fromA");
    AddToFindHistory(second, "fromB");

    CloseWindow(GetParam().FirstClosesFirst ? first : second);
    CloseWindow(GetParam().FirstClosesFirst ? second : first);
    EXPECT_EQ(ReadFile("Find.txt"), GetParam().Expected);
    EXPECT_TRUE(Errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Orders, TwoWindowsTest,
                         ::testing::Values(TCloseOrder{"AThenB", true, "fromB\r\nalpha\r\nbeta\r\nfromA\r\n"},
                                           TCloseOrder{"BThenA", false,
                                                       "fromA\r\nalpha\r\nbeta\r\nfromB\r\n"}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TOtherWrites {
    const char* Name;
    // What the user adds before the close; nothing for none.
    const char* Added;
    // What another program does to Find.txt while ours runs.
    const char* Command;
    const char* Expected;
};

void PrintTo(const TOtherWrites& c, std::ostream* out) {
    *out << c.Name;
}

class OtherProgramTest : public SharedHistoryTest, public ::testing::WithParamInterface<TOtherWrites> {};

// Entries compare as the history list compares them, regardless of case: an
// entry the list holds in other letters is not added twice.
TEST_P(OtherProgramTest, ItsEntriesSurviveOurClose) {
    const TOtherWrites& c = GetParam();
    Start();
    if (*c.Added)
        AddToFindHistory(*Form, c.Added);
    RunShell(c.Command);

    CloseWindow(*Form);
    EXPECT_EQ(ReadFile("Find.txt"), c.Expected);
    EXPECT_TRUE(Errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Writes, OtherProgramTest,
    ::testing::Values(TOtherWrites{"AppendsToAnUnchangedHistory", "", "printf 'gamma\\r\\n' >>Find.txt",
                                   "alpha\r\nbeta\r\ngamma\r\n"},
                      TOtherWrites{"AppendsToAChangedHistory", "fromA",
                                   "printf 'ALPHA\\r\\ngamma\\r\\nGamma\\r\\n' >>Find.txt",
                                   "fromA\r\nalpha\r\nbeta\r\ngamma\r\n"},
                      TOtherWrites{"ReplacesTheFile", "fromA",
                                   "printf 'fromb\\r\\nbeta\\r\\n' >new && mv new Find.txt",
                                   "fromA\r\nalpha\r\nbeta\r\nfromb\r\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

// In UTF-8 case is ignored for every letter: "CAFÉ" from another program is
// the entry "café" that the history holds.
TEST_F(SharedHistoryTest, InUtf8AnEntryInOtherLettersIsNotAddedTwice) {
    const TCodePageGuard guard(TCodePage::Utf8);
    WriteFile("Find.txt", "café\r\nbeta\r\n");
    Start();
    AddToFindHistory(*Form, "fromA");
    RunShell("printf 'CAFÉ\\r\\ntea\\r\\n' >>Find.txt");

    CloseWindow(*Form);
    EXPECT_EQ(ReadFile("Find.txt"), "fromA\r\ncafé\r\nbeta\r\ntea\r\n");
    EXPECT_TRUE(Errors.empty());
}

// Another program holds the lock on Find.txt and saves it by a rename while
// ours waits: ours takes the new file, not the one it waited on.
TEST_F(SharedHistoryTest, TheCloseWaitsForTheLockAndReadsTheFileThatIsThereThen) {
    Start();
    AddToFindHistory(*Form, "fromA");

    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string file = Path("Find.txt");
    const std::string pid = std::to_string(::getpid());
    const char* argv[] = {SD_LOCK_HOLDER_PATH, file.c_str(), "fromB\r\nalpha\r\nbeta\r\n", pid.c_str(),
                          nullptr};
    pid_t holder = -1;
    ASSERT_EQ(posix_spawn(&holder, SD_LOCK_HOLDER_PATH, &actions, nullptr, const_cast<char**>(argv), environ),
              0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char said[8] = {};
    EXPECT_EQ(::read(out[0], said, 7), 7);
    ::close(out[0]);
    ASSERT_STREQ(said, "locked\n");

    CloseWindow(*Form);
    int status = -1;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the close did not wait for the lock";
    EXPECT_EQ(ReadFile("Find.txt"), "fromA\r\nalpha\r\nbeta\r\nfromB\r\n");
    EXPECT_TRUE(Errors.empty());
}

struct TUnchanged {
    const char* Name;
    // Find.txt as the user left it, written long before the start.
    const char* History;
    const char* Expected;
};

void PrintTo(const TUnchanged& c, std::ostream* out) {
    *out << c.Name;
}

class UnchangedHistoryTest : public SharedHistoryTest, public ::testing::WithParamInterface<TUnchanged> {};

// Nobody adds an entry and no other program touches the file: the close
// still writes the history, each entry followed by CR LF, through the safe
// save (mode kept, nothing left beside it).
TEST_P(UnchangedHistoryTest, TheCloseWritesItBackWithCrLf) {
    WriteFile("Find.txt", GetParam().History);
    ASSERT_EQ(::chmod(Path("Find.txt").c_str(), 0640), 0);
    // A time in the past, which only a write can change.
    RunShell("touch -d '2001-02-03 04:05:06.789' Find.txt");
    const struct stat before = StatOf("Find.txt");
    Start();
    // A search that adds nothing to the history.
    Click(Form->Button4);

    CloseWindow(*Form);
    EXPECT_EQ(ReadFile("Find.txt"), GetParam().Expected);
    const struct stat after = StatOf("Find.txt");
    EXPECT_NE(after.st_mtim.tv_sec, before.st_mtim.tv_sec) << "the close did not write Find.txt";
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 2);
    EXPECT_TRUE(Errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, UnchangedHistoryTest,
                         ::testing::Values(TUnchanged{"LfBreaks", "alpha\nbeta\n", "alpha\r\nbeta\r\n"},
                                           TUnchanged{"CrBreaksAndAnEmptyLine", "alpha\r\rbeta\r",
                                                      "alpha\r\n\r\nbeta\r\n"},
                                           TUnchanged{"NoFinalBreak", "alpha\r\nbeta", "alpha\r\nbeta\r\n"},
                                           TUnchanged{"AlreadyCrLf", History, History}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
