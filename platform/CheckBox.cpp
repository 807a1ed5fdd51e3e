/*
 * Wraps a Qt check box, which itself holds the state, and runs OnClick once for a change: from the
 * toggled signal when the user makes it, from SetChecked when the program does.
 */
#include "CheckBox.h"

#include "codepage/SystemText.h"

#include <QCheckBox>

namespace sd {

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner, new QCheckBox) {
    auto* box = static_cast<QCheckBox*>(Widget());
    // toggled is exactly "the state changed", whoever changed it.
    QObject::connect(box, &QCheckBox::toggled, box, [this] {
        if (FAssigning)
            return;
        Guarded([this] {
            if (OnClick)
                OnClick(this);
        });
    });
    ApplyFocusPolicy();
}

TCheckBox::~TCheckBox() {
    DestroyWidget();
}

void TCheckBox::SetCaption(const std::string& caption) {
    FCaption = caption;
    const QString text = QString::fromStdU16String(SystemToUtf16(caption));
    static_cast<QCheckBox*>(Widget())->setText(text);
    Widget()->setAccessibleName(text);
}

bool TCheckBox::Checked() const {
    return static_cast<QCheckBox*>(Widget())->isChecked();
}

void TCheckBox::SetChecked(bool checked) {
    if (checked == Checked())
        return;
    // setChecked emits toggled before it returns; the flag silences that handler, which would
    // otherwise run OnClick a second time and keep its exceptions from the caller.
    FAssigning = true;
    static_cast<QCheckBox*>(Widget())->setChecked(checked);
    FAssigning = false;
    // The program's own assignment: a failing handler reaches the caller.
    if (OnClick)
        OnClick(this);
}

} // namespace sd
