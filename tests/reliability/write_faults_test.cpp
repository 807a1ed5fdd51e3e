// Faults while the history is written: a write error, a failed sync, a
// folder in the history's place, a full disk, a folder that may not be
// written, and a program killed in the middle of a write. Each leaves the old Find.txt
// whole (or, after a kill, the old or the new one, never a mix), reports
// the error, and the window still closes.
#include "Unprivileged.h"
#include "tests/app/FrameFixture.h"

#include "platform/FileSave_p.h"
#include "platform/Strings.h"

#include <csignal>
#include <functional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <atomic>

using namespace sd;

namespace {

// While set, every fdatasync and fsync of this process fails as on an NFS
// server that has lost the data: the functions below stand in for the C
// library's, for the program's own code and for Qt's alike.
std::atomic<bool> syncFails{false};

} // namespace

extern "C" int fdatasync(int fd) {
    if (syncFails) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fdatasync, fd));
}

extern "C" int fsync(int fd) {
    if (syncFails) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

namespace fs = std::filesystem;

constexpr int HistoryEntries = 300;
// Smaller than the history, so that its write runs into the limit.
constexpr rlim_t FileSizeLimit = 1024;

std::string OldHistory() {
    std::string bytes;
    for (int i = 0; i < HistoryEntries; ++i)
        bytes += "entry " + std::to_string(i) + "\r\n";
    return bytes;
}

// Lowers the largest file this process may write, as a full disk would
// stop a write: the write fails with EFBIG instead of a signal.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes) {
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &FOld);
        rlimit lowered = FOld;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~TFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
};

struct TFault {
    const char* Name;
    bool Unprivileged;
    // Brings the fault about; the returned object, if any, lasts until the
    // close is over.
    std::function<std::shared_ptr<void>(const fs::path& folder)> Inject;
};

const std::vector<TFault>& Faults() {
    static const std::vector<TFault> faults{
        {"WriteError", false,
         [](const fs::path&) {
             SimulateSaveFailure(true);
             return std::shared_ptr<void>(nullptr, [](void*) { SimulateSaveFailure(false); });
         }},
        {"SyncError", false,
         [](const fs::path&) {
             syncFails = true;
             return std::shared_ptr<void>(nullptr, [](void*) { syncFails = false; });
         }},
        {"FolderInItsPlace", false,
         [](const fs::path& folder) {
             fs::rename(folder / "Find.txt", folder / "saved");
             fs::create_directory(folder / "Find.txt");
             return std::shared_ptr<void>();
         }},
        {"DiskFull", false,
         [](const fs::path&) {
             return std::static_pointer_cast<void>(std::make_shared<TFileSizeLimit>(FileSizeLimit));
         }},
        {"FolderNotWritable", true,
         [](const fs::path& folder) {
             fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
             return std::shared_ptr<void>(nullptr, [folder](void*) {
                 fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
             });
         }},
    };
    return faults;
}

class WriteFaultTest : public FrameFixture, public ::testing::WithParamInterface<TFault> {};

TEST_P(WriteFaultTest, TheOldHistoryStaysWholeAndTheWindowCloses) {
    const TFault& fault = GetParam();
    if (fault.Unprivileged)
        SD_RUN_UNPRIVILEGED();
    const std::string old = OldHistory();
    WriteFile("Readme.txt", "text");
    WriteFile("Find.txt", old);
    Start();
    ASSERT_TRUE(Errors.empty());
    // The user adds an entry, so that the close has something new to write.
    Click(Form->Button1);
    ClickIndicator(Controls(*Form->FindDialogBox1).FindAddCheck->Widget());
    Type(Controls(*Form->FindDialogBox1).FindCombo->EditWidget(), "new entry");
    Click(Controls(*Form->FindDialogBox1).FindNextButton);
    ASSERT_EQ(Form->FindDialogBox1->FindItems()->Strings(0), "new entry");

    {
        const std::shared_ptr<void> injected = fault.Inject(Folder);
        Form->Widget()->close();
        QApplication::processEvents();
    }
    EXPECT_FALSE(Form->Visible());
    EXPECT_EQ(Errors,
              std::vector<std::string>{U8(u8"ファイル ") + Path("Find.txt") + U8(u8" を作成できません")});
    const std::string kept = fs::is_directory(Folder / "Find.txt") ? "saved" : "Find.txt";
    EXPECT_TRUE(ReadFile(kept) == old) << "the old history was damaged";
    // No temporary file is left behind.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected =
        kept == "saved" ? std::vector<std::string>{"Find.txt", "Readme.txt", "saved"}
                        : std::vector<std::string>{"Find.txt", "Readme.txt"};
    EXPECT_EQ(names, expected);
}

INSTANTIATE_TEST_SUITE_P(Close, WriteFaultTest, ::testing::ValuesIn(Faults()),
                         [](const ::testing::TestParamInfo<TFault>& info) {
                             return std::string(info.param.Name);
                         });

// ---- A program killed while it writes ---------------------------------------

constexpr int Kills = 20;
constexpr int MaxDelayMicroseconds = 60 * 1000;
constexpr int FirstEntries = 40 * 1000;
constexpr int SecondEntries = 60 * 1000;
constexpr unsigned KillSeed = 7;

std::string History(const std::string& prefix, int entries) {
    std::string bytes;
    for (int i = 0; i < entries; ++i)
        bytes += prefix + std::to_string(i) + "\r\n";
    return bytes;
}

TEST(KilledWhileWriting, LeavesTheOldOrTheNewFileNeverAMix) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path folder = dir.path().toStdString();
    const std::string first = History("first history entry ", FirstEntries);
    const std::string second = History(Cp932(u8"二番目の履歴 "), SecondEntries);
    std::ofstream(folder / "first", std::ios::binary) << first;
    std::ofstream(folder / "second", std::ios::binary) << second;
    const std::string target = (folder / "Find.txt").string();
    std::ofstream(target, std::ios::binary) << first;

    std::mt19937 random(KillSeed);
    std::uniform_int_distribution<int> delay(0, MaxDelayMicroseconds);
    int firstSeen = 0;
    int secondSeen = 0;
    int copiesLeft = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(ready[1], STDOUT_FILENO);
            ::execl(SD_SAVE_LOOP_PATH, SD_SAVE_LOOP_PATH, target.c_str(), (folder / "first").c_str(),
                    (folder / "second").c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        char word[8] = {};
        ASSERT_GT(::read(ready[0], word, sizeof word - 1), 0) << "the helper did not start";
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the helper ended before it was killed";

        std::ifstream in(target, std::ios::binary);
        const std::string now((std::istreambuf_iterator<char>(in)), {});
        firstSeen += now == first;
        secondSeen += now == second;
        ASSERT_TRUE(now == first || now == second)
            << "kill " << kill << ": the file holds " << now.size() << " bytes of neither history";
        // A temporary copy beside the history is cleared away for the next kill.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with("Find.txt.")) {
                ++copiesLeft;
                fs::remove(entry.path());
            }
    }
    std::cout << "[          ] " << Kills << " kills: " << firstSeen << " left the first history, "
              << secondSeen << " the second, " << copiesLeft << " a temporary copy\n";
    // The new history is written nameless and named only for its link and
    // its rename, the last two system calls of a save: a kill seldom lands
    // there (about one in a hundred), while a copy named from the start
    // would be there for most of the save.
    EXPECT_LE(copiesLeft, Kills / 4) << "kills left copies of the history behind";
}

} // namespace
