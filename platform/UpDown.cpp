/*
 * Steps a whole number that lives in two places: the text of an associated edit and the last valid
 * value in Private. Clicks on the arrows and the edit's up and down keys lead to Step, which reads
 * the number through Position, moves it, keeps it in range and hands it to SetPosition to be
 * written back. Typed text counts only while it is a whole number in range; otherwise the stored
 * value stands in. Without a living edit the stored value alone is stepped.
 */
#include "UpDown.h"

#include "Edit.h"

#include <QAccessibleActionInterface>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>

namespace sd {

namespace {

// accessibleName: what a screen reader calls the arrow; the arrows have no
// caption of their own.
QToolButton* NewArrow(Qt::ArrowType arrow, const QString& accessibleName, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAccessibleName(accessibleName);
    button->setAutoRepeat(true);
    // The arrows never take the focus: it stays in the edit.
    button->setFocusPolicy(Qt::NoFocus);
    // With their own size hints ignored, the arrows share whatever height the control is given: 20
    // pixels make 10 for each.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return button;
}

// The whole number that text holds, if it holds one and nothing else.
bool ParseWholeNumber(const std::string& text, int32_t& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes a minus sign but no plus, so a leading plus is skipped here. A blank, a
    // trailing letter or a number beyond int32_t makes the parse fail: "12a" stops before last.
    if (first != last && *first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && first != last;
}

} // namespace

struct TUpDown::Private {
    TEdit* Edit = nullptr;
    // Tells whether the edit still lives.
    QPointer<QWidget> EditWidget;
    QToolButton* Up = nullptr;
    QToolButton* Down = nullptr;
    int32_t Min = 0;
    int32_t Max = 100;
    bool Wrap = false;
    // The last valid position; the edit's text may say otherwise.
    mutable int32_t Position = 0;

    // Edit is not cleared when the edit is destroyed, so it must be reached through this check and
    // not directly.
    TEdit* LiveEdit() const { return EditWidget ? Edit : nullptr; }
};

TUpDown::TUpDown(TComponent* AOwner) : TWinControl(AOwner, new QWidget), d(std::make_unique<Private>()) {
    auto* layout = new QVBoxLayout(Widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Named with Qt's own words for the step actions.
    d->Up = NewArrow(Qt::UpArrow, QAccessibleActionInterface::tr("Increase"), Widget());
    d->Down = NewArrow(Qt::DownArrow, QAccessibleActionInterface::tr("Decrease"), Widget());
    layout->addWidget(d->Up);
    layout->addWidget(d->Down);
    QObject::connect(d->Up, &QToolButton::clicked, Widget(), [this] { Guarded([this] { Step(+1); }); });
    QObject::connect(d->Down, &QToolButton::clicked, Widget(), [this] { Guarded([this] { Step(-1); }); });
    SetTabStop(false);
}

TUpDown::~TUpDown() {
    // Done in the body, while d still exists: the handlers on the widget use this object, and the
    // members are gone once the base destructor runs.
    DestroyWidget();
}

void TUpDown::SetAssociate(TEdit* edit) {
    d->Edit = edit;
    d->EditWidget = edit ? edit->Widget() : nullptr;
    if (!edit)
        return;
    QWidget* watched = edit->Widget();
    FilterEvents(watched, [this, watched](QEvent* event) {
        // The filter of an earlier edit is not taken off; the comparison with the current
        // EditWidget makes it let its events pass.
        if (event->type() != QEvent::KeyPress || watched != d->EditWidget)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down)
            return false;
        Guarded([this, key] { Step(key == Qt::Key_Up ? +1 : -1); });
        return true;
    });
    // Takes the stored value and not Position(), which would adopt a number already standing in
    // the new edit.
    SetPosition(d->Position);
}

TEdit* TUpDown::Associate() const {
    return d->LiveEdit();
}

int32_t TUpDown::Min() const {
    return d->Min;
}
int32_t TUpDown::Max() const {
    return d->Max;
}
void TUpDown::SetMin(int32_t min) {
    d->Min = min;
}
void TUpDown::SetMax(int32_t max) {
    d->Max = max;
}
bool TUpDown::Wrap() const {
    return d->Wrap;
}
void TUpDown::SetWrap(bool wrap) {
    d->Wrap = wrap;
}

int32_t TUpDown::Position() const {
    int32_t value = 0;
    if (const TEdit* edit = d->LiveEdit())
        if (ParseWholeNumber(edit->Text(), value) && value >= d->Min && value <= d->Max)
            d->Position = value;
    return d->Position;
}

void TUpDown::SetPosition(int32_t position) {
    // std::clamp needs its lower bound not above the upper one. While Min is above Max, as it may
    // be between SetMin and SetMax, the result is Min.
    d->Position = std::clamp(position, d->Min, std::max(d->Min, d->Max));
    if (TEdit* edit = d->LiveEdit())
        edit->SetText(std::to_string(d->Position));
}

void TUpDown::Step(int32_t delta) {
    // Starting from Position() lets a typed number count: 15 typed and one step up give 16. From
    // 100 in a range of 0 to 100, a step up makes 101, which becomes 0 with Wrap and 100 without.
    int32_t next = Position() + delta;
    if (next > d->Max)
        next = d->Wrap ? d->Min : d->Max;
    else if (next < d->Min)
        next = d->Wrap ? d->Max : d->Min;
    SetPosition(next);
}

QWidget* TUpDown::UpArrow() const {
    return d->Up;
}
QWidget* TUpDown::DownArrow() const {
    return d->Down;
}

std::vector<QWidget*> TUpDown::FocusWidgets() const {
    return {};
}

} // namespace sd
