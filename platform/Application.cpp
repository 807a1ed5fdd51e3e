#include "Application.h"

#include "Exceptions.h"
#include "Form.h"
#include "codepage/SystemText.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace sd {

namespace {

TApplication applicationObject;
TScreen screenObject;

// The Qt application that Initialize makes gets the program's name as its
// first argument (its only one when the program passes none); Qt keeps a
// reference to the count and the arguments. Qt names the program after it
// (window class, accessibility bus, error box title), so it is the running
// program's own file name: another program built on these components is
// not announced as this one.
int qtArgc = 1;
std::string qtProgramName = "searchdialogs";
char* qtArgv[] = {nullptr, nullptr};

constexpr const char* ProcessExeLink = "/proc/self/exe";
constexpr std::array<int, 3> CloseSignals = {SIGTERM, SIGHUP, SIGINT};

std::string GenericErrorMessage() {
    return SystemText(u8"予期しないエラーが発生しました。");
}

// Ends the event loop once the main form's window is hidden by a close. A
// minimised window gets a hide event too, but stays visible.
class TMainFormWatch : public QObject {
public:
    explicit TMainFormWatch(QWidget* window) : FWindow(window) { FWindow->installEventFilter(this); }
    ~TMainFormWatch() override {
        if (FWindow)
            FWindow->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == FWindow && event->type() == QEvent::Hide && !FWindow->isVisible())
            Application->Terminate();
        return false;
    }

private:
    QPointer<QWidget> FWindow;
};

// Turns the close signals into a close request on the event loop: the
// handler only writes the signal to a pipe, whose read end a socket notifier
// watches (the one safe way out of a signal handler).
int signalPipe[2] = {-1, -1};

void OnCloseSignal(int signal) {
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

class TCloseSignalWatch {
public:
    explicit TCloseSignalWatch(std::function<void()> onSignal) {
        if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        FNotifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(FNotifier.get(), &QSocketNotifier::activated, [onSignal = std::move(onSignal)] {
            char bytes[16];
            while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
            }
            onSignal();
        });
        struct sigaction action {};
        action.sa_handler = OnCloseSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (size_t i = 0; i < CloseSignals.size(); ++i)
            ::sigaction(CloseSignals[i], &action, &FSaved[i]);
        FInstalled = true;
    }
    ~TCloseSignalWatch() {
        if (!FInstalled)
            return;
        for (size_t i = 0; i < CloseSignals.size(); ++i)
            ::sigaction(CloseSignals[i], &FSaved[i], nullptr);
    }
    TCloseSignalWatch(const TCloseSignalWatch&) = delete;
    TCloseSignalWatch& operator=(const TCloseSignalWatch&) = delete;

private:
    std::unique_ptr<QSocketNotifier> FNotifier;
    std::array<struct sigaction, CloseSignals.size()> FSaved{};
    bool FInstalled = false;
};

// Ends the modal windows that are open (an error box, say): each one's own
// loop returns as soon as control is back in it.
void EndModalWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isModal() || !window->isVisible())
            continue;
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        window->hide();
    }
}

// The Qt application whose destruction destroys the application's forms.
QPointer<QCoreApplication> qtAppWatched;

void DestroyApplicationComponents() {
    Application->DestroyComponents();
}

} // namespace

TApplication* Application = &applicationObject;
TScreen* Screen = &screenObject;

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
    // At the very end of the program a test's own QApplication may be gone
    // already; the forms are then left to the process's end, as deleting a
    // widget without Qt would crash.
    if (QCoreApplication::instance())
        DestroyComponents();
    FOwnedApp.reset();
}

void TApplication::Initialize() {
    Initialize(qtArgc, qtArgv);
}

std::vector<std::string> TApplication::Initialize(int& argc, char** argv) {
    if (!QCoreApplication::instance()) {
        const std::string fileName = std::filesystem::path(ExeName()).filename().string();
        if (!fileName.empty())
            qtProgramName = fileName;
        argv[0] = qtProgramName.data();
        FOwnedApp = std::make_unique<QApplication>(argc, argv);
    }
    return std::vector<std::string>(argv + 1, argv + argc);
}

void TApplication::Run() {
    if (!QCoreApplication::instance())
        Initialize();
    if (FMainForm) {
        // The loop ends with the main form, not with the last window.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        TMainFormWatch watch(FMainForm->Widget());
        auto closeMainForm = [this] {
            if (FMainForm)
                Guard([this] { FMainForm->Close(); });
        };
        // A signal does not wait for a modal box to be answered: the box
        // ends, and a close under way (the box was its own) goes on by
        // itself; otherwise the signal closes the main form.
        TCloseSignalWatch closeSignals([this, closeMainForm] {
            EndModalWindows();
            if (FMainForm && !FMainForm->Closing())
                closeMainForm();
        });
        bool sessionEnding = false;
        const QMetaObject::Connection sessionEnd =
            QObject::connect(qApp, &QGuiApplication::commitDataRequest, [&](QSessionManager&) {
                if (sessionEnding)
                    return;
                sessionEnding = true;
                closeMainForm();
            });
        FRunning = true;
        FTerminated = false;
        Guard([this] { FMainForm->Show(); });
        // A failing OnShow has had its error box; the window shows all the
        // same, unless it was closed meanwhile.
        if (!FTerminated && FMainForm && !FMainForm->Visible())
            FMainForm->Widget()->show();
        if (!FTerminated && FMainForm && FMainForm->Visible()) {
            FInLoop = true;
            QCoreApplication::exec();
            FInLoop = false;
        }
        FRunning = false;
        QObject::disconnect(sessionEnd);
    }
    DestroyComponents();
    FOwnedApp.reset();
}

void TApplication::Terminate() {
    FTerminated = true;
    // Inside Run but before its loop, exit would only end the error box
    // that is open then, and the close would be lost.
    if (!FRunning || FInLoop)
        QCoreApplication::exit(0);
}

void TApplication::DestroyComponents() {
    TComponent::DestroyComponents();
    FMainForm = nullptr;
}

void TApplication::DestroyComponentsWithQt() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || qtAppWatched == app)
        return;
    qtAppWatched = app;
    // Qt runs its post routines first thing in the application's
    // destructor; the forms would otherwise outlive Qt and go with this
    // static object, their widgets' timers warning on a thread Qt has left.
    qAddPostRoutine(DestroyApplicationComponents);
}

void TApplication::RemovedComponent(TComponent* component) {
    if (component == FMainForm)
        FMainForm = nullptr;
}

std::string TApplication::ExeName() const {
    if (!FExeName.empty())
        return FExeName;
    std::error_code error;
    const std::filesystem::path path = std::filesystem::canonical(ProcessExeLink, error);
    return error ? std::string() : path.string();
}

void TApplication::SetExeName(const std::string& path) {
    FExeName = path;
}

void TApplication::HandleException(std::exception_ptr error) {
    std::string message;
    try {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            if (!OnException) {
                message = e.what();
            } else {
                OnException(this, e);
                return;
            }
        } catch (...) {
            if (!OnException) {
                message = GenericErrorMessage();
            } else {
                OnException(this, Exception(GenericErrorMessage()));
                return;
            }
        }
    } catch (...) {
        // A handler of exceptions that fails itself gets the plain error box.
        message = GenericErrorMessage();
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s\n", SystemToUtf8(message).c_str());
        return;
    }
    const std::string utf8 = SystemToUtf8(message);
    QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(),
                          QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

void TApplication::Guard(const std::function<void()>& fn) {
    try {
        fn();
    } catch (...) {
        HandleException(std::current_exception());
    }
}

int32_t TScreen::Width() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

int32_t TScreen::Height() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0)
        return -1;
    const int64_t product = int64_t{a} * b;
    const bool negative = (product < 0) != (c < 0);
    // Magnitudes fit: |a * b| <= 2^62 and |c| <= 2^31.
    const uint64_t dividend =
        product < 0 ? 0 - static_cast<uint64_t>(product) : static_cast<uint64_t>(product);
    const uint64_t divisor = c < 0 ? 0 - static_cast<uint64_t>(int64_t{c}) : static_cast<uint64_t>(c);
    uint64_t quotient = dividend / divisor;
    if (2 * (dividend % divisor) >= divisor)
        ++quotient;
    const int64_t result = negative ? -static_cast<int64_t>(quotient) : static_cast<int64_t>(quotient);
    // As on Windows, a result that does not fit gives -1.
    if (result > INT32_MAX || result < INT32_MIN)
        return -1;
    return static_cast<int32_t>(result);
}

} // namespace sd
