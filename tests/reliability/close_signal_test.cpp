// A close signal while a modal error box is open: the box ends, and the
// program ends as the signal would end it without the box, saving what the
// close saves. Once with the built program and the error box of its start,
// once in this process with the box of a failed save at the close.
#include "tests/app/FrameFixture.h"

#include "platform/Memo_p.h"

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTimer>

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <spawn.h>
#include <thread>

extern char** environ;

using namespace sd;

namespace {

namespace fs = std::filesystem;

// Hang guards: far beyond what the program needs.
constexpr auto StartPatience = std::chrono::seconds(60);
constexpr auto EndPatience = std::chrono::seconds(10);

std::optional<std::string> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether the process has its own handler for the signal yet.
bool Catches(pid_t pid, int signal) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// The process's exit status once it has ended within the patience, else none.
std::optional<int> WaitForEnd(pid_t pid, std::chrono::seconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status;
}

struct TStartBoxCase {
    const char* Name;
    int Signal;
    // Find.txt at the start; none: no file.
    std::optional<std::string> History;
    // Find.txt after the program has ended.
    std::string Expected;
};

void PrintTo(const TStartBoxCase& c, std::ostream* out) {
    *out << c.Name;
}

class StartBoxTest : public ::testing::TestWithParam<TStartBoxCase> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "close-signal-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        Folder = pattern;
    }
    void TearDown() override {
        if (Program > 0 && !Ended) {
            ::kill(Program, SIGKILL);
            ::waitpid(Program, nullptr, 0);
        }
        fs::remove_all(Folder);
    }

    fs::path Folder;
    pid_t Program = -1;
    bool Ended = false;
};

// Without Readme.txt the start shows its error box; the history is not read,
// so the close creates it only where there is none.
TEST_P(StartBoxTest, TheSignalEndsTheBoxAndTheProgram) {
    const TStartBoxCase& c = GetParam();
    // The program finds its files beside its own file.
    fs::copy_file(SD_PROGRAM_PATH, Folder / "searchdialogs");
    if (c.History)
        std::ofstream(Folder / "Find.txt", std::ios::binary) << *c.History;

    const std::string program = (Folder / "searchdialogs").string();
    const char* argv[] = {program.c_str(), nullptr};
    ASSERT_EQ(posix_spawn(&Program, program.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    // Until the program catches the signal, the signal would kill it
    // outright; from then on only the box's own loop can take it in.
    const auto deadline = std::chrono::steady_clock::now() + StartPatience;
    while (!Catches(Program, c.Signal)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the program never set up its signals";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    ASSERT_EQ(::kill(Program, c.Signal), 0);
    const std::optional<int> status = WaitForEnd(Program, EndPatience);
    ASSERT_TRUE(status) << "the program still runs: the box held the signal";
    Ended = true;
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
    EXPECT_EQ(Bytes(Folder / "Find.txt"), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Signals, StartBoxTest,
                         ::testing::Values(TStartBoxCase{"TermWithoutHistory", SIGTERM, std::nullopt, ""},
                                           TStartBoxCase{"TermWithHistory", SIGTERM, "kept\r\n", "kept\r\n"},
                                           TStartBoxCase{"HangUp", SIGHUP, std::nullopt, ""},
                                           TStartBoxCase{"Interrupt", SIGINT, "kept\r\n", "kept\r\n"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The user closes the window after Find.txt has become a folder: the close
// reports the failed save in its box, and a SIGTERM comes while it is open.
TEST(CloseBoxTest, TheSignalEndsTheBoxAndTheRunEnds) {
    std::string pattern = (fs::temp_directory_path() / "close-signal-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    std::ofstream(folder / "Readme.txt", std::ios::binary) << "text\r\n";
    std::ofstream(folder / "Find.txt", std::ios::binary) << "old\r\n";
    Application->SetExeName((folder / "searchdialogs").string());
    auto* form = Application->CreateForm<TFrameForm>();

    QString boxText;
    bool signalled = false;
    bool guardEnded = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && !signalled) {
            signalled = true;
            boxText = box->text();
            std::raise(SIGTERM);
        }
    });
    QTimer::singleShot(0, [&] {
        fs::remove(folder / "Find.txt");
        fs::create_directory(folder / "Find.txt");
        watch.start(10);
        form->Widget()->close();
    });
    // Should the box stay, this ends it and the run; the test then fails.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        guardEnded = true;
        QTimer* again = new QTimer(&guard);
        QObject::connect(again, &QTimer::timeout, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->hide();
            QCoreApplication::exit(1);
        });
        again->start(10);
    });
    guard.start(static_cast<int>(std::chrono::milliseconds(EndPatience).count()));

    Application->Run();
    EXPECT_TRUE(signalled);
    EXPECT_FALSE(guardEnded) << "the box held the signal";
    EXPECT_TRUE(boxText.contains(QString::fromUtf8(u8"を作成できません"))) << boxText.toStdString();
    EXPECT_TRUE(fs::is_directory(folder / "Find.txt"));
    Application->SetExeName("");
    fs::remove_all(folder);
}

// A SIGTERM while a long Readme.txt is still coming into the memo (slices
// made small, as a file of 100 MB has them): the run ends before the rest
// is in, and the history is written as at any close.
TEST(LongLoadTest, TheSignalEndsTheRunBeforeTheTextIsIn) {
    std::string pattern = (fs::temp_directory_path() / "close-signal-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    constexpr int Lines = 5000;
    {
        std::ofstream text(folder / "Readme.txt", std::ios::binary);
        for (int i = 1; i <= Lines; ++i)
            text << "line " << i << "\r\n";
    }
    std::ofstream(folder / "Find.txt", std::ios::binary) << "one\ntwo";
    const int32_t defaultSlice = MemoLoadSliceBytes();
    SetMemoLoadSliceBytes(50);
    Application->SetExeName((folder / "searchdialogs").string());
    auto* form = Application->CreateForm<TFrameForm>();
    auto* memo = static_cast<QPlainTextEdit*>(form->Memo1->Widget());
    // The lines the memo holds when the signal comes, and when the loop ends.
    int atSignal = -1;
    int atEnd = -1;
    const QMetaObject::Connection ending = QObject::connect(
        qApp, &QCoreApplication::aboutToQuit, [&] { atEnd = memo->document()->blockCount() - 1; });

    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (atSignal < 0 && form->Visible()) {
            atSignal = memo->document()->blockCount() - 1;
            std::raise(SIGTERM);
        }
    });
    watch.start(0);
    QTimer guard;
    bool guardEnded = false;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        guardEnded = true;
        QCoreApplication::exit(1);
    });
    guard.start(static_cast<int>(std::chrono::milliseconds(EndPatience).count()));

    Application->Run();
    QObject::disconnect(ending);
    SetMemoLoadSliceBytes(defaultSlice);
    EXPECT_FALSE(guardEnded);
    EXPECT_GE(atSignal, 0) << "the window never showed";
    EXPECT_GE(atEnd, 0) << "the loop never ended";
    EXPECT_LT(atSignal, Lines) << "the window showed once the text was in";
    EXPECT_LT(atEnd, Lines) << "the signal waited for the text";
    EXPECT_EQ(Bytes(folder / "Find.txt"), "one\r\ntwo\r\n");
    Application->SetExeName("");
    fs::remove_all(folder);
}

} // namespace
