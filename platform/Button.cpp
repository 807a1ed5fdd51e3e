#include "Button.h"

#include "codepage/SystemText.h"

#include <QPushButton>

namespace sd {

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner, new QPushButton) {
    auto* button = static_cast<QPushButton*>(Widget());
    // No button is a window's default button: Enter belongs to the control
    // that has the focus.
    button->setAutoDefault(false);
    button->setDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [this] {
        Guarded([this] {
            if (OnClick)
                OnClick(this);
        });
    });
    ApplyFocusPolicy();
}

TButton::~TButton() {
    DestroyWidget();
}

void TButton::SetCaption(const std::string& caption) {
    FCaption = caption;
    const QString text = QString::fromStdU16String(SystemToUtf16(caption));
    static_cast<QPushButton*>(Widget())->setText(text);
    Widget()->setAccessibleName(text);
}

} // namespace sd
