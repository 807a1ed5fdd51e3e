// Files as an attacker or an unlucky user leaves them: a FIFO or a device
// in a file's place, a history owned by another user, with its own mode,
// ACL, extended attributes or a second hard link, a read-only history, a
// program folder whose name is not UTF-8, an entry holding NUL, CR or LF,
// and a sparse history of 64 GiB. None hangs the start, each gives its
// error box or none, and the close keeps what is the user's.
#include "Unprivileged.h"
#include "tests/app/FrameFixture.h"

#include "platform/ComboBox.h"

#include <QClipboard>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <thread>

using namespace sd;

namespace {

namespace fs = std::filesystem;

constexpr const char* OldHistory = "old entry\r\n";
constexpr const char* TypedEntry = "new entry";
constexpr const char* NewHistory = "new entry\r\nold entry\r\n";
constexpr uid_t Nobody = 65534;
constexpr gid_t Nogroup = 65534;
constexpr mode_t OddMode = 0604;
constexpr uintmax_t SparseBytes = uintmax_t{64} << 30;
// How long a start may take before a FIFO it waits on is fed an end of file.
constexpr std::chrono::milliseconds FifoPatience = std::chrono::seconds(10);
constexpr auto FifoFeedInterval = std::chrono::milliseconds(100);

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct stat StatOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

std::optional<std::string> Attribute(const fs::path& path, const char* name) {
    std::string value(4096, '\0');
    const ssize_t got = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (got < 0)
        return std::nullopt;
    value.resize(static_cast<size_t>(got));
    return value;
}

// An access ACL in the kernel's form: owner rw, the user nobody r, the
// owning group r, mask r, others nothing.
std::string AccessAcl() {
    auto u16 = [](uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
    auto u32 = [&](uint32_t v) {
        return u16(static_cast<uint16_t>(v & 0xFFFF)) + u16(static_cast<uint16_t>(v >> 16));
    };
    constexpr uint32_t Version = 2;
    constexpr uint32_t NoId = 0xFFFFFFFF;
    enum : uint16_t { UserObj = 0x01, User = 0x02, GroupObj = 0x04, Mask = 0x10, Other = 0x20 };
    enum : uint16_t { Read = 4, ReadWrite = 6, None = 0 };
    return u32(Version) + u16(UserObj) + u16(ReadWrite) + u32(NoId) + u16(User) + u16(Read) + u32(Nobody) +
           u16(GroupObj) + u16(Read) + u32(NoId) + u16(Mask) + u16(Read) + u32(NoId) + u16(Other) +
           u16(None) + u32(NoId);
}

// Feeds an end of file to a start that waits on a FIFO in the folder, so
// that a hang fails the test instead of blocking it.
class TFifoGuard {
public:
    explicit TFifoGuard(fs::path folder)
        : FThread([this, folder = std::move(folder)] {
              std::unique_lock lock(FMutex);
              // Each read of the file waits anew: feed it until the start is over.
              for (auto wait = FifoPatience; !FDone.wait_for(lock, wait, [this] { return FStop; });
                   wait = FifoFeedInterval)
                  for (const char* name : {"Readme.txt", "Find.txt"}) {
                      const int fd = ::open((folder / name).c_str(), O_WRONLY | O_NONBLOCK);
                      if (fd >= 0) {
                          FFed = true;
                          ::close(fd);
                      }
                  }
          }) {}
    ~TFifoGuard() {
        {
            std::lock_guard lock(FMutex);
            FStop = true;
        }
        FDone.notify_one();
        FThread.join();
    }
    TFifoGuard(const TFifoGuard&) = delete;
    TFifoGuard& operator=(const TFifoGuard&) = delete;

    bool Fed() const { return FFed; }

private:
    std::mutex FMutex;
    std::condition_variable FDone;
    bool FStop = false;
    std::atomic<bool> FFed{false};
    std::thread FThread;
};

enum class TBox { CannotOpen, CannotCreate };

struct TExpectedBox {
    TBox Box;
    const char* File; // in the program folder
};

struct TFileCase {
    const char* Name;
    // Changes the program folder, which holds Readme.txt and a Find.txt of
    // one entry; false when this file system cannot hold the case.
    std::function<bool(const fs::path& program)> Arrange;
    // The error boxes of the start and the close, in order.
    std::vector<TExpectedBox> Boxes;
    // What the files must be after the close.
    std::function<void(const fs::path& program)> Check;
    // The program folder's name below the test folder, as bytes; none: the test folder.
    std::string Subfolder = {};
    // The entry that the user pastes into the find box before the close.
    std::string Entry = TypedEntry;
    bool Unprivileged = false;
    bool NeedsRoot = false;
};

void PrintTo(const TFileCase& c, std::ostream* out) {
    *out << c.Name;
}

bool MakeFifo(const fs::path& path) {
    fs::remove(path);
    return ::mkfifo(path.c_str(), 0644) == 0;
}

void ExpectFifo(const fs::path& path) {
    EXPECT_TRUE(S_ISFIFO(StatOf(path).st_mode)) << path << " is no longer a FIFO";
}

const std::vector<TFileCase>& Cases() {
    static const std::vector<TFileCase> cases{
        {"FifoAtFind",
         [](const fs::path& p) { return MakeFifo(p / "Find.txt"); },
         {{TBox::CannotOpen, "Find.txt"}},
         [](const fs::path& p) { ExpectFifo(p / "Find.txt"); }},
        {"FifoAtReadme",
         [](const fs::path& p) { return MakeFifo(p / "Readme.txt"); },
         {{TBox::CannotOpen, "Readme.txt"}},
         [](const fs::path& p) {
             ExpectFifo(p / "Readme.txt");
             EXPECT_EQ(Bytes(p / "Find.txt"), OldHistory);
         }},
        // The usual way to switch a history off. Unprivileged, so that a
        // program that would replace the device cannot.
        {"LinkToDevNull",
         [](const fs::path& p) {
             fs::remove(p / "Find.txt");
             fs::create_symlink("/dev/null", p / "Find.txt");
             return true;
         },
         {{TBox::CannotOpen, "Find.txt"}},
         [](const fs::path& p) {
             EXPECT_TRUE(fs::is_symlink(p / "Find.txt"));
             EXPECT_TRUE(S_ISCHR(StatOf("/dev/null").st_mode));
         },
         "",
         TypedEntry,
         true},
        {"LinkToARegularFileIsWrittenThrough",
         [](const fs::path& p) {
             fs::create_directory(p / "elsewhere");
             fs::rename(p / "Find.txt", p / "elsewhere" / "Find.txt");
             fs::create_symlink("elsewhere/Find.txt", p / "Find.txt");
             return true;
         },
         {},
         [](const fs::path& p) {
             EXPECT_TRUE(fs::is_symlink(p / "Find.txt"));
             EXPECT_EQ(Bytes(p / "elsewhere" / "Find.txt"), NewHistory);
         }},
        {"OwnerGroupAndModeKept",
         [](const fs::path& p) {
             return ::chown((p / "Find.txt").c_str(), Nobody, Nogroup) == 0 &&
                    ::chmod((p / "Find.txt").c_str(), OddMode) == 0;
         },
         {},
         [](const fs::path& p) {
             const struct stat info = StatOf(p / "Find.txt");
             EXPECT_EQ(info.st_uid, Nobody);
             EXPECT_EQ(info.st_gid, Nogroup);
             EXPECT_EQ(info.st_mode & 07777, OddMode);
             EXPECT_EQ(Bytes(p / "Find.txt"), NewHistory);
         },
         "",
         TypedEntry,
         false,
         true},
        {"AclAndExtendedAttributesKept",
         [](const fs::path& p) {
             const std::string acl = AccessAcl();
             return ::setxattr((p / "Find.txt").c_str(), "user.origin", "kept", 4, 0) == 0 &&
                    ::setxattr((p / "Find.txt").c_str(), "system.posix_acl_access", acl.data(), acl.size(),
                               0) == 0;
         },
         {},
         [](const fs::path& p) {
             EXPECT_EQ(Attribute(p / "Find.txt", "user.origin"), "kept");
             EXPECT_EQ(Attribute(p / "Find.txt", "system.posix_acl_access"), AccessAcl());
             EXPECT_EQ(StatOf(p / "Find.txt").st_mode & 0777, 0640);
             EXPECT_EQ(Bytes(p / "Find.txt"), NewHistory);
         }},
        {"HardLinkKept",
         [](const fs::path& p) {
             fs::create_hard_link(p / "Find.txt", p / "Find-link.txt");
             return true;
         },
         {},
         [](const fs::path& p) {
             EXPECT_EQ(StatOf(p / "Find.txt").st_ino, StatOf(p / "Find-link.txt").st_ino);
             EXPECT_EQ(StatOf(p / "Find.txt").st_nlink, 2u);
             EXPECT_EQ(Bytes(p / "Find-link.txt"), NewHistory);
             std::vector<std::string> names;
             for (const fs::directory_entry& entry : fs::directory_iterator(p))
                 names.push_back(entry.path().filename().string());
             std::sort(names.begin(), names.end());
             EXPECT_EQ(names, (std::vector<std::string>{"Find-link.txt", "Find.txt", "Readme.txt"}));
         }},
        // Its owner may not write it: also root does not replace it.
        {"ReadOnlyHistory",
         [](const fs::path& p) { return ::chmod((p / "Find.txt").c_str(), 0444) == 0; },
         {{TBox::CannotCreate, "Find.txt"}},
         [](const fs::path& p) {
             EXPECT_EQ(StatOf(p / "Find.txt").st_mode & 07777, 0444);
             EXPECT_EQ(Bytes(p / "Find.txt"), OldHistory);
         }},
        // Beside a folder whose name is the program folder's decoded and
        // encoded again as UTF-8 (é becomes U+FFFD).
        {"Latin1Folder",
         [](const fs::path& p) {
             fs::create_directory(p.parent_path() / "caf\xEF\xBF\xBD");
             Put(p.parent_path() / "caf\xEF\xBF\xBD" / "Find.txt", "sibling\r\n");
             return true;
         },
         {},
         [](const fs::path& p) {
             EXPECT_EQ(Bytes(p / "Find.txt"), NewHistory);
             EXPECT_EQ(Bytes(p.parent_path() / "caf\xEF\xBF\xBD" / "Find.txt"), "sibling\r\n");
         },
         "caf\xE9"},
        {"ShiftJisFolder",
         [](const fs::path&) { return true; },
         {},
         [](const fs::path& p) { EXPECT_EQ(Bytes(p / "Find.txt"), NewHistory); },
         Cp932(u8"履歴テスト")},
        {"NulCrLfInAnEntry",
         [](const fs::path&) { return true; },
         {},
         [](const fs::path& p) { EXPECT_EQ(Bytes(p / "Find.txt"), "nulabc\r\nold entry\r\n"); },
         "",
         std::string("nul\0a\rb\nc", 9)},
        {"SparseHistoryOf64GiB",
         [](const fs::path& p) {
             std::error_code error;
             fs::resize_file(p / "Find.txt", SparseBytes, error);
             return !error;
         },
         {{TBox::CannotOpen, "Find.txt"}},
         [](const fs::path& p) {
             EXPECT_EQ(fs::file_size(p / "Find.txt"), SparseBytes);
             std::ifstream in(p / "Find.txt", std::ios::binary);
             std::string head(std::string(OldHistory).size(), '\0');
             in.read(head.data(), static_cast<std::streamsize>(head.size()));
             EXPECT_EQ(head, OldHistory);
         }},
    };
    return cases;
}

class SpecialFileTest : public FrameFixture, public ::testing::WithParamInterface<TFileCase> {
protected:
    std::string Message(const TExpectedBox& box) const {
        // The full path as the error box names it: links resolved.
        const std::string path = fs::weakly_canonical(Program / box.File).string();
        return U8(u8"ファイル ") + Cp932ToUtf8(Utf8ToCp932(path)) +
               (box.Box == TBox::CannotOpen ? U8(u8" は開けません") : U8(u8" を作成できません"));
    }

    // Pastes text into the find box, as the user would paste it, and adds
    // it to the history with Enter.
    void AddEntry(const std::string& cp932) {
        Click(Form->Button1);
        ClickIndicator(Controls(*Form->FindDialogBox1).FindAddCheck->Widget());
        QGuiApplication::clipboard()->setText(QString::fromStdU16String(Cp932ToUtf16(cp932)));
        ClickInto(Controls(*Form->FindDialogBox1).FindCombo->EditWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Controls(*Form->FindDialogBox1).FindCombo->Text(), cp932) << "the paste did not arrive";
        Click(Controls(*Form->FindDialogBox1).FindNextButton);
    }

    fs::path Program;
};

TEST_P(SpecialFileTest, NoHangAndTheCloseKeepsWhatIsTheUsers) {
    const TFileCase& c = GetParam();
    if (c.Unprivileged)
        SD_RUN_UNPRIVILEGED();
    if (c.NeedsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    Program = c.Subfolder.empty() ? Folder : Folder / c.Subfolder;
    fs::create_directories(Program);
    Application->SetExeName((Program / "searchdialogs").string());
    Put(Program / "Readme.txt", "text\r\n");
    Put(Program / "Find.txt", OldHistory);
    if (!c.Arrange(Program))
        GTEST_SKIP() << "this file system cannot hold the case: " << std::strerror(errno);

    {
        const TFifoGuard guard(Program);
        Start();
        EXPECT_FALSE(guard.Fed()) << "the start waited on a FIFO";
    }
    AddEntry(c.Entry);
    Form->Widget()->close();
    QApplication::processEvents();
    EXPECT_FALSE(Form->Visible());

    std::vector<std::string> boxes;
    for (const TExpectedBox& box : c.Boxes)
        boxes.push_back(Message(box));
    EXPECT_EQ(Errors, boxes);
    c.Check(Program);
}

INSTANTIATE_TEST_SUITE_P(Files, SpecialFileTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TFileCase>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
