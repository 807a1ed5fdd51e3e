#include "RadioGroup.h"

#include "Cp932Codec.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Room between the frame and the buttons.
constexpr int FrameMargin = 2;

} // namespace

struct TRadioGroup::Private {
    std::string Caption;
    QButtonGroup* Group = nullptr;
    QVBoxLayout* Layout = nullptr;
    // The selection that OnClick was last told about: a change of button
    // toggles two buttons, and this tells the second toggle apart.
    int LastIndex = -1;
    // Set while the program assigns the index: SetItemIndex runs OnClick itself.
    bool Assigning = false;
    // The button that Tab reaches.
    QWidget* TabButton = nullptr;
};

TRadioGroup::TRadioGroup(TComponent* AOwner)
    : TWinControl(AOwner, new QGroupBox), p(std::make_unique<Private>()) {
    auto* box = static_cast<QGroupBox*>(Widget());
    p->Layout = new QVBoxLayout(box);
    p->Layout->setContentsMargins(FrameMargin, 0, FrameMargin, 0);
    p->Layout->setSpacing(0);
    p->Group = new QButtonGroup(box);
    p->Group->setExclusive(true);
    QObject::connect(p->Group, &QButtonGroup::idToggled, box, [this] {
        const int index = p->Group->checkedId();
        if (index == p->LastIndex)
            return;
        p->LastIndex = index;
        if (ItemWidget(index) != p->TabButton) {
            // The previously selected button keeps its mouse focus only.
            if (p->TabButton)
                p->TabButton->setFocusPolicy(Qt::ClickFocus);
            p->TabButton = ItemWidget(index) ? ItemWidget(index) : ItemWidget(0);
            ApplyFocusPolicy();
        }
        if (p->Assigning)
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
    return p->Caption;
}

void TRadioGroup::SetCaption(const std::string& cp932) {
    p->Caption = cp932;
    const QString text = QString::fromStdU16String(Cp932ToUtf16(cp932));
    static_cast<QGroupBox*>(Widget())->setTitle(text);
    Widget()->setAccessibleName(text);
}

void TRadioGroup::AddItem(const std::string& cp932) {
    auto* button = new QRadioButton(QString::fromStdU16String(Cp932ToUtf16(cp932)), Widget());
    button->setFocusPolicy(Qt::ClickFocus);
    p->Layout->addWidget(button);
    p->Group->addButton(button, ItemCount());
    if (!p->TabButton) {
        p->TabButton = button;
        ApplyFocusPolicy();
    }
}

int32_t TRadioGroup::ItemCount() const {
    return static_cast<int32_t>(p->Group->buttons().size());
}

int32_t TRadioGroup::ItemIndex() const {
    return p->Group->checkedId();
}

void TRadioGroup::SetItemIndex(int32_t index) {
    index = std::clamp(index, -1, ItemCount() - 1);
    if (index == ItemIndex())
        return;
    p->Assigning = true;
    if (index == -1) {
        // An exclusive group keeps one button checked; let go for a moment.
        QAbstractButton* checked = p->Group->checkedButton();
        p->Group->setExclusive(false);
        checked->setChecked(false);
        p->Group->setExclusive(true);
    } else {
        p->Group->button(index)->setChecked(true);
    }
    p->Assigning = false;
    // The program's own assignment: a failing handler reaches the caller.
    if (OnClick)
        OnClick(this);
}

QWidget* TRadioGroup::ItemWidget(int32_t index) const {
    return p->Group->button(index);
}

std::vector<QWidget*> TRadioGroup::FocusWidgets() const {
    return {p->TabButton};
}
