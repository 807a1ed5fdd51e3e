#include "Form.h"

#include "AccessibleRoles_p.h"
#include "Application.h"
#include "codepage/SystemText.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QSize>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <utility>

namespace sd {

namespace {

const char* const DefaultFontFamily = "IPAPGothic";
constexpr int DefaultFontPixels = 12;

// The window of a form. Its title-bar close button runs the form's Close;
// Qt never closes the window by itself, so that the form decides.
class FormWindow : public QWidget {
public:
    std::function<void()> CloseRequested;

    // The native window before the first show, to carry a transient parent.
    void CreateNativeWindow() { create(); }

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        if (CloseRequested)
            CloseRequested();
    }
};

} // namespace

struct TForm::Private {
    std::string Caption;
    // Set while OnShow runs, so that a Show from the handler adds nothing.
    bool Showing = false;
    // Set while Close runs.
    bool Closing = false;
    // The outer size SetSize asked for, kept until the window has its frame:
    // before that (hidden, or not yet framed by the window manager) Qt
    // cannot tell the client size that gives it, and the client takes the
    // whole size for the time being.
    struct FrameWish {
        QSize Outer;
        QSize Client;
    };
    std::optional<FrameWish> WantedFrameSize;
    // The frame's width on each side, as last seen while the window was
    // framed: Qt forgets it while the window is hidden, and before the
    // first show nobody knows it.
    QMargins Frame;
    // Shown before its frame was known: the frame may still push it off the
    // screen once the window manager has framed it.
    bool FitPending = false;
    // The widget of a Qt program this window belongs to, and the connection
    // that destroys the form with it.
    QPointer<QWidget> OwnerWidget;
    QMetaObject::Connection OwnerGone;
};

namespace {

// The available area of the screen that holds the point, or of the
// primary screen when none does.
QRect AvailableArea(QPoint point) {
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner, new FormWindow), d(std::make_unique<Private>()) {
    if (Application)
        Application->DestroyComponentsWithQt();
    auto* window = static_cast<FormWindow*>(Widget());
    window->CloseRequested = [this] { Guarded([this] { Close(); }); };
    QFont font(QString::fromLatin1(DefaultFontFamily));
    font.setPixelSize(DefaultFontPixels);
    window->setFont(font);
    // Qt takes a plain QWidget window for a filler: this is a window, and a
    // dialog once its border says so (ApplyWindowKind).
    SetAccessibleRole(window, QAccessible::Window);
    // The window manager frames a window some time after it is shown; its
    // geometry changes then, and the wanted outer size can be met.
    FilterEvents(window, [this](QEvent* event) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            ApplyWantedFrameSize();
            FollowFrame();
            break;
        case QEvent::ApplicationFontChange:
            if (OnApplicationFontChange)
                Guarded([this] { OnApplicationFontChange(this); });
            break;
        default:
            break;
        }
        return false;
    });
}

TForm::~TForm() {
    DestroyWidget();
}

std::string TForm::Caption() const {
    return d->Caption;
}

void TForm::SetCaption(const std::string& caption) {
    d->Caption = caption;
    const QString title = QString::fromStdU16String(SystemToUtf16(caption));
    // A window's accessible name is its title; Qt changes the title without
    // telling assistive technology, so that a screen reader would not hear
    // a caption that reports a result.
    const bool changed = Widget()->windowTitle() != title;
    Widget()->setWindowTitle(title);
    if (changed) {
        QAccessibleEvent event(Widget(), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TForm::SetBorderStyle(TBorderStyle style) {
    FBorderStyle = style;
    ApplyWindowKind();
}

void TForm::SetFormStyle(TFormStyle style) {
    FFormStyle = style;
    ApplyWindowKind();
}

void TForm::ApplyWindowKind() {
    QWidget* window = Widget();
    Qt::WindowFlags flags = Qt::Window;
    if (FBorderStyle == TBorderStyle::bsDialog)
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    // A window bound to a widget stays above that widget's window through
    // its transient parent; the hint would put it above every application.
    if (FFormStyle == TFormStyle::fsStayOnTop && !d->OwnerWidget)
        flags |= Qt::WindowStaysOnTopHint;
    const bool visible = window->isVisible();
    window->setWindowFlags(flags);
    SetAccessibleRole(window,
                      FBorderStyle == TBorderStyle::bsDialog ? QAccessible::Dialog : QAccessible::Window);
    // A dialog, or a window that belongs to another, is a secondary window:
    // Qt's quit-on-last-window-closed passes it by, so closing the
    // program's main window ends the program while it is open.
    window->setAttribute(Qt::WA_QuitOnClose, FBorderStyle != TBorderStyle::bsDialog && !d->OwnerWidget);
    ApplyClientSize(window->width(), window->height());
    // New flags hide the window; bring it back as it was, without OnShow.
    if (visible && !window->isVisible()) {
        ApplyOwnerWindow();
        window->show();
    }
}

void TForm::SetOwnerWidget(QWidget* widget) {
    QObject::disconnect(d->OwnerGone);
    d->OwnerWidget = widget;
    if (widget)
        d->OwnerGone = QObject::connect(widget, &QObject::destroyed, Widget(), [this] { delete this; });
    ApplyWindowKind();
    if (Widget()->isVisible())
        ApplyOwnerWindow();
}

QWidget* TForm::OwnerWidget() const {
    return d->OwnerWidget;
}

// The owner's window becomes the transient parent of this one, which keeps
// the two together (above it, minimised with it) without making this window
// a Qt child of the owner's, so that the form alone destroys its window.
// Qt drops the transient parent when it makes a window anew (new flags), and
// the owner may have moved to another window: every show sets it again. An
// owner window that has never been shown has no native window yet and is
// left so (winId() would make the program's widget native for good).
void TForm::ApplyOwnerWindow() {
    auto* window = static_cast<FormWindow*>(Widget());
    QWidget* ownerWindow = d->OwnerWidget ? d->OwnerWidget->window() : nullptr;
    QWindow* ownerHandle = ownerWindow ? ownerWindow->windowHandle() : nullptr;
    if (ownerHandle)
        window->CreateNativeWindow();
    if (QWindow* handle = window->windowHandle())
        handle->setTransientParent(ownerHandle);
}

void TForm::ApplyClientSize(int32_t width, int32_t height) {
    QWidget* window = Widget();
    if (FBorderStyle == TBorderStyle::bsDialog) {
        window->setFixedSize(width, height);
    } else {
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window->resize(width, height);
    }
    Realign();
}

int32_t TForm::ClientWidth() const {
    return Widget()->width();
}
int32_t TForm::ClientHeight() const {
    return Widget()->height();
}
void TForm::SetClientWidth(int32_t width) {
    d->WantedFrameSize.reset();
    ApplyClientSize(width, ClientHeight());
}
void TForm::SetClientHeight(int32_t height) {
    d->WantedFrameSize.reset();
    ApplyClientSize(ClientWidth(), height);
}

void TForm::SetSize(int32_t width, int32_t height) {
    QWidget* window = Widget();
    const QSize frame = window->frameGeometry().size() - window->size();
    ApplyClientSize(width - frame.width(), height - frame.height());
    d->WantedFrameSize.reset();
    if (frame.isNull())
        d->WantedFrameSize = Private::FrameWish{QSize(width, height), window->size()};
}

void TForm::ApplyWantedFrameSize() {
    QWidget* window = Widget();
    const QSize frame = window->frameGeometry().size() - window->size();
    if (!d->WantedFrameSize || frame.isNull())
        return;
    const Private::FrameWish wish = *d->WantedFrameSize;
    d->WantedFrameSize.reset();
    // A size given since then, by the program or the user, stands.
    if (window->size() != wish.Client)
        return;
    const QSize client = wish.Outer - frame;
    ApplyClientSize(client.width(), client.height());
}

void TForm::FollowFrame() {
    QWidget* window = Widget();
    if (!window->isVisible())
        return;
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    if (frame == client)
        return;
    d->Frame = QMargins(client.left() - frame.left(), client.top() - frame.top(),
                        frame.right() - client.right(), frame.bottom() - client.bottom());
    if (std::exchange(d->FitPending, false))
        FitToScreen();
}

void TForm::FitToScreen() {
    QWidget* window = Widget();
    const QPoint place = window->pos();
    const QRect area = AvailableArea(place);
    if (area.isEmpty())
        return;
    // A window the user may resize is made small enough to fit whole.
    if (FBorderStyle == TBorderStyle::bsSizeable) {
        const QSize largest = area.size().shrunkBy(d->Frame);
        const QSize client = window->size().boundedTo(largest);
        if (client != window->size())
            ApplyClientSize(client.width(), client.height());
    }
    const QSize outer = window->size().grownBy(d->Frame);
    const QPoint fitted(std::max(area.left(), std::min(place.x(), area.right() + 1 - outer.width())),
                        std::max(area.top(), std::min(place.y(), area.bottom() + 1 - outer.height())));
    if (fitted != place)
        window->move(fitted);
}

void TForm::PlaceBeforeShow() {
    QWidget* window = Widget();
    // Fitted with the frame as last seen; a frame not seen yet is fitted
    // again once the window manager has made it.
    FitToScreen();
    d->FitPending = d->Frame.isNull();
    // Once the window manager has moved a window (the user dragged it), Qt
    // takes a move of the hidden window for its client area, and it opens
    // that far up and left of its place. Placing the frame itself through
    // the native window keeps the position the frame's.
    if (QWindow* handle = window->windowHandle())
        handle->setFramePosition(window->pos());
}

void TForm::Show() {
    QWidget* window = Widget();
    const bool wasVisible = window->isVisible();
    if (!wasVisible && !d->Showing) {
        // OnShow comes before the window is drawn, so that it can still
        // set texts and place the window.
        d->Showing = true;
        struct Reset {
            bool& Flag;
            ~Reset() { Flag = false; }
        } reset{d->Showing};
        if (OnShow)
            OnShow(this);
    }
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    ApplyOwnerWindow();
    if (wasVisible)
        FitToScreen(); // it may have grown while open
    else
        PlaceBeforeShow();
    window->show();
    // Some platforms know the frame as soon as the window is shown.
    ApplyWantedFrameSize();
    // A window that appears comes to the front by itself.
    if (wasVisible)
        window->raise();
    window->activateWindow();
}

void TForm::Hide() {
    Widget()->hide();
}

void TForm::Close() {
    const bool wasClosing = std::exchange(d->Closing, true);
    struct Reset {
        bool& Flag;
        bool Value;
        ~Reset() { Flag = Value; }
    } reset{d->Closing, wasClosing};
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    if (!canClose)
        return;
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        OnClose(this, action);
    QWidget* window = Widget();
    switch (action) {
    case TCloseAction::caNone:
        return;
    case TCloseAction::caMinimize:
        window->setWindowState(window->windowState() | Qt::WindowMinimized);
        break;
    case TCloseAction::caHide:
    case TCloseAction::caFree:
        // The form's owner goes on using it: free is taken as hide.
        window->hide();
        break;
    }
    if (Application && Application->MainForm() == this) {
        window->hide();
        Application->Terminate();
    }
}

bool TForm::Closing() const {
    return d->Closing;
}

bool TForm::Visible() const {
    return Widget()->isVisible();
}

bool TForm::Minimized() const {
    return Widget()->windowState() & Qt::WindowMinimized;
}

std::vector<QWidget*> TForm::FocusWidgets() const {
    return {};
}

} // namespace sd
