/*
 * Wraps a Qt widget as a control and keeps parent, child and tab lists of its own beside Qt's
 * widget tree. Changes of parent, size or alignment lead to Realign, which places the aligned
 * children; changes of parent, tab place or focus policy lead to RenewTabOrder, which links the
 * whole window anew. Events come in through filters, and DispatchKeyDown turns key presses into
 * virtual key codes. Qt may delete a widget before its control goes, so the pointer is tested
 * before use.
 */
#include "Controls.h"

#include "Application.h"
#include "codepage/SystemText.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace sd {

namespace {

// An event filter that hands the events to a function; no moc needed.
class EventHandler : public QObject {
public:
    EventHandler(QObject* parent, std::function<bool(QEvent*)> handler)
        : QObject(parent), FHandler(std::move(handler)) {}

protected:
    // A handler that returns true stops the event before the watched object sees it.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override { return FHandler(event); }

private:
    std::function<bool(QEvent*)> FHandler;
};

struct KeyCode {
    int Qt;
    uint16_t Vk;
};

// Qt keys that have a virtual key code of their own. Letters and digits map
// to their upper-case ASCII code, function keys to VK_F1 onwards.
constexpr KeyCode NamedKeys[] = {
    {Qt::Key_Backspace, 8},      {Qt::Key_Tab, 9},           {Qt::Key_Backtab, 9},
    {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN}, {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},       {Qt::Key_Alt, 18},          {Qt::Key_Pause, 19},
    {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, 32},        {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},      {Qt::Key_End, 35},          {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},          {Qt::Key_Up, VK_UP},        {Qt::Key_Right, 39},
    {Qt::Key_Down, VK_DOWN},     {Qt::Key_Insert, 45},       {Qt::Key_Delete, 46},
};
constexpr uint16_t VK_F1 = 112;
constexpr int FunctionKeyCount = 24;

// Gives 0 for a key with no code here. F5 is four past F1, so it becomes 112 + 4 = 116; the range
// ends at F24.
uint16_t VirtualKey(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<uint16_t>(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + FunctionKeyCount)
        return static_cast<uint16_t>(VK_F1 + (qtKey - Qt::Key_F1));
    for (const KeyCode& key : NamedKeys)
        if (key.Qt == qtKey)
            return key.Vk;
    return 0;
}

TShiftState ShiftState(Qt::KeyboardModifiers modifiers) {
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    return shift;
}

int PixelSize(const QFont& font) {
    // pixelSize() is -1 for a font set in points; QFontInfo then gives the size in pixels.
    const int pixels = font.pixelSize();
    return pixels > 0 ? pixels : QFontInfo(font).pixelSize();
}

} // namespace

struct TControl::Private {
    QPointer<QWidget> Widget;
    // What SetVisible last asked for, kept apart from the widget's own state, which also depends
    // on its parents and is lost when the parent changes.
    bool Visible = true;
    // Controls that have this one as parent, in the order they got it.
    std::vector<TControl*> Children;
    // The windowed ones among them, in tab order.
    std::vector<TWinControl*> TabList;

    // Takes the control out of its parent's lists.
    static void Detach(TControl& control) {
        auto& siblings = control.FParent->d->Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &control), siblings.end());
        auto& tabList = control.FParent->d->TabList;
        tabList.erase(std::remove(tabList.begin(), tabList.end(), &control), tabList.end());
    }

    static TControl* Root(TControl* control) {
        while (control->FParent)
            control = control->FParent;
        return control;
    }

    static void CollectFocusWidgets(const TControl& parent, std::vector<QWidget*>& widgets) {
        // A control that takes no focus still has its children visited; the root's own widgets are
        // not collected.
        for (TControl* child : parent.d->TabList) {
            for (QWidget* widget : child->FocusWidgets())
                if (widget && widget->focusPolicy() != Qt::NoFocus)
                    widgets.push_back(widget);
            CollectFocusWidgets(*child, widgets);
        }
    }

    // The tab order of a window: depth first through the parents, each
    // parent's children in their tab order.
    static void RenewTabOrder(TControl* anyControl) {
        std::vector<QWidget*> widgets;
        CollectFocusWidgets(*Root(anyControl), widgets);
        for (size_t i = 1; i < widgets.size(); ++i)
            QWidget::setTabOrder(widgets[i - 1], widgets[i]);
    }

    // Places the aligned children the way the original platform does: the
    // top ones stacked from the top, then bottom, left and right, and the
    // client ones fill what is left. Each group in parent order.
    static void Realign(TControl& parent) {
        QWidget* area = parent.Widget();
        if (!area)
            return;
        const QRect client = area->contentsRect();
        int left = client.left();
        int top = client.top();
        // right and bottom are one past the last pixel, unlike QRect::right() and bottom(), so
        // that differences are plain widths and heights.
        int right = client.left() + client.width();
        int bottom = client.top() + client.height();
        // Each group takes its strips off the rectangle left by those before. In an area of 200 by
        // 100, a top child 20 high and a left child 50 wide leave the client child 150 by 80 at
        // (50, 20).
        for (TAlign align :
             {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
            for (TControl* child : parent.d->Children) {
                QWidget* widget = child->Widget();
                if (child->FAlign != align || !widget)
                    continue;
                const int width = widget->width();
                const int height = widget->height();
                switch (align) {
                case TAlign::alTop:
                    widget->setGeometry(left, top, right - left, height);
                    top += height;
                    break;
                case TAlign::alBottom:
                    bottom -= height;
                    widget->setGeometry(left, bottom, right - left, height);
                    break;
                case TAlign::alLeft:
                    widget->setGeometry(left, top, width, bottom - top);
                    left += width;
                    break;
                case TAlign::alRight:
                    right -= width;
                    widget->setGeometry(right, top, width, bottom - top);
                    break;
                case TAlign::alClient:
                    // The rectangle does not shrink here, so several client children lie on top of
                    // each other. The strips may have used more than there was, hence the floor of
                    // 0.
                    widget->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
                    break;
                case TAlign::alNone:
                    break;
                }
            }
        }
    }
};

// ---- TFont ----

int32_t TFont::Height() const {
    const QWidget* widget = FControl.Widget();
    // Reported with a minus sign: 13 pixels read as -13. SetHeight ignores the sign, so 13 and -13
    // both set 13 pixels.
    return widget ? -PixelSize(widget->font()) : 0;
}

void TFont::SetHeight(int32_t height) {
    QWidget* widget = FControl.Widget();
    if (!widget || height == 0)
        return;
    QFont font = widget->font();
    font.setPixelSize(std::abs(height));
    widget->setFont(font);
}

std::string TFont::Name() const {
    const QWidget* widget = FControl.Widget();
    return widget ? widget->font().family().toStdString() : std::string();
}

void TFont::SetName(const std::string& utf8Family) {
    QWidget* widget = FControl.Widget();
    if (!widget)
        return;
    QFont font = widget->font();
    font.setFamilies({QString::fromStdString(utf8Family)});
    widget->setFont(font);
}

int32_t TFont::ApplicationHeight() {
    return PixelSize(QApplication::font());
}

// ---- TControl ----

TControl::TControl(TComponent* AOwner, QWidget* widget) : TComponent(AOwner), d(std::make_unique<Private>()) {
    d->Widget = widget;
    // Qt sends the event after the size has changed, so Realign reads the new area. The event then
    // goes on to the widget.
    FilterEvents(widget, [this](QEvent* event) {
        if (event->type() == QEvent::Resize && !d->Children.empty())
            Private::Realign(*this);
        return false;
    });
}

TControl::~TControl() {
    DestroyWidget();
}

// Owned components go first, while this control and its widget still exist. Children with another
// owner only lose their parent pointer here: their widgets are deleted with this one, and their
// QPointer turns null. A second call finds nothing left to do.
void TControl::DestroyWidget() {
    DestroyComponents();
    if (FParent) {
        Private::Detach(*this);
        FParent = nullptr;
    }
    for (TControl* child : d->Children)
        child->FParent = nullptr;
    d->Children.clear();
    d->TabList.clear();
    if (QWidget* widget = d->Widget) {
        d->Widget = nullptr;
        // Deleting widgets can emit signals, and their handlers would run on a half destroyed
        // control; the blocks cover everything below the widget too.
        widget->blockSignals(true);
        for (QObject* object : widget->findChildren<QObject*>())
            object->blockSignals(true);
        delete widget;
    }
}

void TControl::FilterEvents(QObject* target, std::function<bool(QEvent*)> handler) {
    if (!target || !d->Widget)
        return;
    // The filter belongs to this control's widget, not to the target, so a handler that captures
    // the control goes with the widget even when it watches a whole window.
    target->installEventFilter(new EventHandler(d->Widget, std::move(handler)));
}

void TControl::Guarded(const std::function<void()>& handler) {
    if (Application) {
        Application->Guard(handler);
        return;
    }
    try {
        handler();
    } catch (...) {
        // No application object to report to: drop it rather than let it
        // unwind through Qt.
    }
}

QWidget* TControl::Widget() const {
    return d->Widget;
}

void TControl::SetParent(TWinControl* parent) {
    QWidget* widget = d->Widget;
    if (parent == FParent || !widget)
        return;
    if (FParent)
        Private::Detach(*this);
    FParent = parent;
    // Qt hides a widget when its parent changes, so it is shown again below. Without a parent it
    // becomes a hidden window of its own.
    widget->setParent(parent ? parent->Widget() : nullptr);
    if (!parent)
        return;
    parent->d->Children.push_back(this);
    if (auto* windowed = dynamic_cast<TWinControl*>(this))
        parent->d->TabList.push_back(windowed);
    // A child shows with its parent unless it was made invisible.
    widget->setVisible(d->Visible);
    if (FAlign != TAlign::alNone)
        parent->Realign();
    Private::RenewTabOrder(this);
}

void TControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    QWidget* widget = d->Widget;
    if (!widget)
        return;
    // With a frame 8 wider and 30 higher than the client area, bounds of 400 by 300 leave 392 by
    // 270 for the client.
    if (widget->isWindow()) {
        // A window's bounds are those of its frame.
        const QSize frame = widget->frameGeometry().size() - widget->size();
        widget->move(left, top);
        widget->resize(std::max(0, width - frame.width()), std::max(0, height - frame.height()));
    } else {
        widget->setGeometry(left, top, std::max(0, width), std::max(0, height));
    }
    // The parent's layout overrides the position; of the size, a top child keeps its height and a
    // left child its width.
    if (FAlign != TAlign::alNone && FParent)
        FParent->Realign();
    // A hidden widget gets its resize event only when it is shown, so the children are placed now.
    Private::Realign(*this);
}

int32_t TControl::Left() const {
    return d->Widget ? d->Widget->x() : 0;
}
int32_t TControl::Top() const {
    return d->Widget ? d->Widget->y() : 0;
}

int32_t TControl::Width() const {
    if (!d->Widget)
        return 0;
    return d->Widget->isWindow() ? d->Widget->frameGeometry().width() : d->Widget->width();
}

int32_t TControl::Height() const {
    if (!d->Widget)
        return 0;
    return d->Widget->isWindow() ? d->Widget->frameGeometry().height() : d->Widget->height();
}

void TControl::SetLeft(int32_t left) {
    if (d->Widget)
        SetBounds(left, Top(), Width(), Height());
}

void TControl::SetTop(int32_t top) {
    if (d->Widget)
        SetBounds(Left(), top, Width(), Height());
}

void TControl::SetAlign(TAlign align) {
    if (align == FAlign)
        return;
    FAlign = align;
    if (FParent)
        FParent->Realign();
}

bool TControl::Visible() const {
    if (!d->Widget)
        return false;
    // A child reports its own setting even while its parent is hidden; a window reports whether Qt
    // has it shown.
    return d->Widget->isWindow() ? d->Widget->isVisible() : d->Visible;
}

void TControl::SetVisible(bool visible) {
    d->Visible = visible;
    // Showing a widget without a parent would open it as a window, so the wish is only noted until
    // SetParent applies it. Hiding is done at once.
    if (d->Widget && (FParent || !visible))
        d->Widget->setVisible(visible);
}

bool TControl::Enabled() const {
    return d->Widget && d->Widget->isEnabled();
}

void TControl::SetEnabled(bool enabled) {
    if (d->Widget)
        d->Widget->setEnabled(enabled);
}

std::string TControl::AccessibleName() const {
    return d->Widget ? d->Widget->accessibleName().toStdString() : std::string();
}

void TControl::SetAccessibleName(const std::string& name) {
    if (d->Widget)
        d->Widget->setAccessibleName(QString::fromStdU16String(SystemToUtf16(name)));
}

// ---- TWinControl ----

int32_t TWinControl::ControlCount() const {
    return static_cast<int32_t>(d->Children.size());
}

TControl* TWinControl::Controls(int32_t index) const {
    // An index out of range, a negative one included, throws std::out_of_range.
    return d->Children.at(static_cast<size_t>(index));
}

std::vector<QWidget*> TWinControl::FocusWidgets() const {
    return {Widget()};
}

bool TWinControl::Focused() const {
    for (QWidget* widget : FocusWidgets())
        if (widget && widget->hasFocus())
            return true;
    return false;
}

void TWinControl::SetFocus() {
    const std::vector<QWidget*> widgets = FocusWidgets();
    if (widgets.empty() || !widgets.front())
        return;
    QWidget* target = widgets.front();
    // Only a visible window is activated; in a hidden one Qt remembers the widget and gives it the
    // focus once the window is shown.
    if (target->window()->isVisible())
        target->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
}

void TWinControl::SetTabStop(bool tabStop) {
    FTabStop = tabStop;
    ApplyFocusPolicy();
}

int32_t TWinControl::TabOrder() const {
    if (!Parent())
        return -1;
    const auto& tabList = Parent()->TControl::d->TabList;
    return static_cast<int32_t>(std::find(tabList.begin(), tabList.end(), this) - tabList.begin());
}

void TWinControl::SetTabOrder(int32_t order) {
    if (!Parent())
        return;
    auto& tabList = Parent()->TControl::d->TabList;
    // The control is taken out first, so the order counts places among the others. Moving A in A,
    // B, C to 5 leaves two, clamps to 2 and gives B, C, A.
    tabList.erase(std::remove(tabList.begin(), tabList.end(), this), tabList.end());
    const auto place =
        static_cast<size_t>(std::clamp<int32_t>(order, 0, static_cast<int32_t>(tabList.size())));
    tabList.insert(tabList.begin() + static_cast<std::ptrdiff_t>(place), this);
    Private::RenewTabOrder(this);
}

void TWinControl::SetFocusOnClickPolicy(bool takesFocus) {
    FFocusOnClick = takesFocus;
    ApplyFocusPolicy();
}

// Tab and click together make Qt::StrongFocus. The tab order is renewed because widgets without a
// focus policy are left out of it, so a new policy can add or remove links.
void TWinControl::ApplyFocusPolicy() {
    int policy = Qt::NoFocus;
    if (FTabStop)
        policy |= Qt::TabFocus;
    if (FFocusOnClick)
        policy |= Qt::ClickFocus;
    for (QWidget* widget : FocusWidgets())
        if (widget)
            widget->setFocusPolicy(static_cast<Qt::FocusPolicy>(policy));
    Private::RenewTabOrder(this);
}

void TWinControl::Realign() {
    Private::Realign(*this);
}

bool TWinControl::DispatchKeyDown(TObject* sender, const TKeyEvent& handler, QKeyEvent* event) {
    if (!handler)
        return false;
    uint16_t key = VirtualKey(event->key());
    // A key without a code is not offered to the handler, as 0 means handled below.
    if (key == 0)
        return false;
    const TShiftState shift = ShiftState(event->modifiers());
    // The handler can set key to 0 to use the key up; the true returned then tells the caller's
    // event filter to stop the event.
    Guarded([&] { handler(sender, key, shift); });
    return key == 0;
}

} // namespace sd
