/*
 * Shows a caption through a QLabel, keeping the caller's bytes beside the converted UTF-16 text.
 */
#include "Label.h"

#include "codepage/SystemText.h"

#include <QLabel>

namespace sd {

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner, new QLabel) {
    // Qt's default guesses the format and would render a caption that looks like HTML as rich
    // text.
    static_cast<QLabel*>(Widget())->setTextFormat(Qt::PlainText);
}

void TLabel::SetCaption(const std::string& caption) {
    FCaption = caption;
    const QString text = QString::fromStdU16String(SystemToUtf16(caption));
    static_cast<QLabel*>(Widget())->setText(text);
    Widget()->setAccessibleName(text);
}

void TLabel::SetFocusControl(TWinControl* control) {
    static_cast<QLabel*>(Widget())->setBuddy(control ? control->Widget() : nullptr);
}

} // namespace sd
