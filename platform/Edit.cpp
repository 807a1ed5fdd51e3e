#include "Edit.h"

#include "codepage/SystemText.h"
#include "TextEntry_p.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace sd {

struct TEdit::Private {
    // The text as the program last assigned it, and as the widget shows it:
    // while the widget still shows it, Text() gives these bytes exactly.
    std::string Bytes;
    QString Shown;
    // Set while the program assigns the text: SetText runs OnChange itself.
    bool Assigning = false;
};

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner, new QLineEdit), d(std::make_unique<Private>()) {
    auto* edit = static_cast<QLineEdit*>(Widget());
    edit->setValidator(new TSystemFormValidator(edit));
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this] {
        if (d->Assigning)
            return;
        Guarded([this] {
            if (OnChange)
                OnChange(this);
        });
    });
    FilterEvents(edit, [this](QEvent* event) {
        return event->type() == QEvent::KeyPress &&
               DispatchKeyDown(this, OnKeyDown, static_cast<QKeyEvent*>(event));
    });
    ApplyFocusPolicy();
}

TEdit::~TEdit() {
    DestroyWidget();
}

std::string TEdit::Text() const {
    const QString text = static_cast<QLineEdit*>(Widget())->text();
    return text == d->Shown ? d->Bytes : Utf16ToSystem(text.toStdU16String());
}

void TEdit::SetText(const std::string& text) {
    auto* edit = static_cast<QLineEdit*>(Widget());
    const QString shown = QString::fromStdU16String(SystemToUtf16(text));
    const bool changed = shown != edit->text();
    d->Bytes = text;
    d->Shown = shown;
    if (!changed)
        return;
    d->Assigning = true;
    edit->setText(shown);
    d->Assigning = false;
    // The program's own assignment: a failing handler reaches the caller.
    if (OnChange)
        OnChange(this);
}

} // namespace sd
