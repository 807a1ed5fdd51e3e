/*
 * Wraps a push button and brings the ways to press it together in one signal. The mouse and Space
 * reach clicked through Qt; two event filters add Enter on the button itself and Esc in its window
 * by calling click(). The handler of clicked then runs OnClick inside Guarded.
 */
#include "Button.h"

#include "codepage/SystemText.h"

#include <QEvent>
#include <QKeyEvent>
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
    FilterEvents(button, [this, button](QEvent* event) {
        if (!FClickOnEnter || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        button->click();
        return true;
    });
    ApplyFocusPolicy();
}

// False only clears the flag: the filter stays on the window and lets the keys pass, so setting
// true again on the same window adds no second one.
void TButton::SetCancel(bool value) {
    FCancel = value;
    QWidget* window = Widget()->window();
    if (!value || window == FCancelWindow)
        return;
    FCancelWindow = window;
    // The window sees the keys its controls leave alone, as a dialog does.
    FilterEvents(window, [this](QEvent* event) {
        if (!FCancel || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* button = static_cast<QPushButton*>(Widget());
        // After a move to another window, window() differs from FCancelWindow, and Esc in the old
        // window no longer clicks.
        if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) ||
            !button->isEnabled() || !button->isVisible() || button->window() != FCancelWindow)
            return false;
        button->click();
        return true;
    });
}

TButton::~TButton() {
    // The widget goes first, while the members its handlers read still exist.
    DestroyWidget();
}

void TButton::SetCaption(const std::string& caption) {
    FCaption = caption;
    const QString text = QString::fromStdU16String(SystemToUtf16(caption));
    static_cast<QPushButton*>(Widget())->setText(text);
    Widget()->setAccessibleName(text);
}

} // namespace sd
