#include "RadioGroup.h"

#include "Application.h"
#include "codepage/SystemText.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPainter>
#include <QRadioButton>
#include <QRegion>
#include <QStyle>
#include <qdrawutil.h>

#include <algorithm>

namespace sd {

namespace {

// Distances inside the group for a 12-pixel font; they scale with the font.
// The buttons sit one per row below the caption, indented from the frame,
// and the rows share the height evenly, as on the original platform.
constexpr int DesignFontPixels = 12;
constexpr int ButtonIndent = 8;
constexpr int ButtonRightMargin = 2;
constexpr int BottomMargin = 2;
// Room left free on either side of the caption where it cuts the frame.
constexpr int CaptionPadding = 1;
constexpr int FrameLineWidth = 1;

int Scaled(int value, const QWidget& widget) {
    return MulDiv(value, QFontInfo(widget.font()).pixelSize(), DesignFontPixels);
}

// A group box with its caption on the frame's top line, where the original
// platform draws it; Qt's styles put it above the frame, which leaves too
// little height for the buttons of a small group.
class CaptionFrame : public QGroupBox {
protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        const int captionHeight = fontMetrics().height();
        QRect captionRect;
        // Right to left, the caption sits as far from the right edge.
        if (!title().isEmpty())
            captionRect = QStyle::visualRect(
                layoutDirection(), rect(),
                QRect(Scaled(ButtonIndent, *this), 0,
                      fontMetrics().horizontalAdvance(title()) + 2 * CaptionPadding, captionHeight));
        // An etched line, drawn here rather than by the style: Qt's own
        // group frames leave room for a caption above them.
        painter.save();
        painter.setClipRegion(QRegion(rect()).subtracted(captionRect));
        qDrawShadeRect(&painter, rect().adjusted(0, captionHeight / 2, 0, 0), palette(), true,
                       FrameLineWidth);
        painter.restore();
        style()->drawItemText(&painter, captionRect, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                              isEnabled(), title(), QPalette::WindowText);
    }
};

} // namespace

struct TRadioGroup::Private {
    std::string Caption;
    QButtonGroup* Group = nullptr;
    // The selection that OnClick was last told about: a change of button
    // toggles two buttons, and this tells the second toggle apart.
    int LastIndex = -1;
    // Set while the program assigns the index: SetItemIndex runs OnClick itself.
    bool Assigning = false;
    // The button that Tab reaches.
    QWidget* TabButton = nullptr;
};

TRadioGroup::TRadioGroup(TComponent* AOwner)
    : TWinControl(AOwner, new CaptionFrame), d(std::make_unique<Private>()) {
    auto* box = static_cast<QGroupBox*>(Widget());
    FilterEvents(box, [this](QEvent* event) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange ||
            event->type() == QEvent::LayoutDirectionChange)
            ArrangeButtons();
        return false;
    });
    d->Group = new QButtonGroup(box);
    d->Group->setExclusive(true);
    QObject::connect(d->Group, &QButtonGroup::idToggled, box, [this] {
        const int index = d->Group->checkedId();
        if (index == d->LastIndex)
            return;
        d->LastIndex = index;
        if (ItemWidget(index) != d->TabButton) {
            // The previously selected button keeps its mouse focus only.
            if (d->TabButton)
                d->TabButton->setFocusPolicy(Qt::ClickFocus);
            d->TabButton = ItemWidget(index) ? ItemWidget(index) : ItemWidget(0);
            ApplyFocusPolicy();
        }
        if (d->Assigning)
            return;
        Guarded([this] {
            if (OnClick)
                OnClick(this);
        });
    });
}

TRadioGroup::~TRadioGroup() {
    DestroyWidget();
}

std::string TRadioGroup::Caption() const {
    return d->Caption;
}

void TRadioGroup::SetCaption(const std::string& caption) {
    d->Caption = caption;
    const QString text = QString::fromStdU16String(SystemToUtf16(caption));
    static_cast<QGroupBox*>(Widget())->setTitle(text);
    Widget()->setAccessibleName(text);
}

void TRadioGroup::AddItem(const std::string& caption) {
    auto* button = new QRadioButton(QString::fromStdU16String(SystemToUtf16(caption)), Widget());
    button->setFocusPolicy(Qt::ClickFocus);
    d->Group->addButton(button, ItemCount());
    button->show();
    ArrangeButtons();
    if (!d->TabButton) {
        d->TabButton = button;
        ApplyFocusPolicy();
    }
}

int32_t TRadioGroup::ItemCount() const {
    return static_cast<int32_t>(d->Group->buttons().size());
}

int32_t TRadioGroup::ItemIndex() const {
    return d->Group->checkedId();
}

void TRadioGroup::SetItemIndex(int32_t index) {
    index = std::clamp(index, -1, ItemCount() - 1);
    if (index == ItemIndex())
        return;
    d->Assigning = true;
    if (index == -1) {
        // An exclusive group keeps one button checked; let go for a moment.
        QAbstractButton* checked = d->Group->checkedButton();
        d->Group->setExclusive(false);
        checked->setChecked(false);
        d->Group->setExclusive(true);
    } else {
        d->Group->button(index)->setChecked(true);
    }
    d->Assigning = false;
    // The program's own assignment: a failing handler reaches the caller.
    if (OnClick)
        OnClick(this);
}

void TRadioGroup::ArrangeButtons() {
    const QList<QAbstractButton*> buttons = d->Group->buttons();
    if (buttons.isEmpty())
        return;
    const QWidget& box = *Widget();
    const int count = static_cast<int>(buttons.size());
    const int captionHeight = box.fontMetrics().height();
    const int rowsHeight = std::max(0, box.height() - captionHeight - Scaled(BottomMargin, box));
    const int rowHeight = rowsHeight / count;
    // What the rows leave over is split above and below them.
    const int top = captionHeight + (rowsHeight % count) / 2;
    const int left = Scaled(ButtonIndent, box);
    const int width = std::max(0, box.width() - left - Scaled(ButtonRightMargin, box));
    // Right to left, the indent is on the right: Qt mirrors what a layout
    // places, not what is placed by the pixel.
    for (int i = 0; i < count; ++i)
        d->Group->button(i)->setGeometry(QStyle::visualRect(
            box.layoutDirection(), box.rect(), QRect(left, top + i * rowHeight, width, rowHeight)));
}

QWidget* TRadioGroup::ItemWidget(int32_t index) const {
    return d->Group->button(index);
}

std::vector<QWidget*> TRadioGroup::FocusWidgets() const {
    return {d->TabButton};
}

} // namespace sd
