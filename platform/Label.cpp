#include "Label.h"

#include "codepage/Cp932Codec.h"

#include <QLabel>

namespace sd {

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner, new QLabel) {
    static_cast<QLabel*>(Widget())->setTextFormat(Qt::PlainText);
}

void TLabel::SetCaption(const std::string& cp932) {
    FCaption = cp932;
    const QString text = QString::fromStdU16String(Cp932ToUtf16(cp932));
    static_cast<QLabel*>(Widget())->setText(text);
    Widget()->setAccessibleName(text);
}

void TLabel::SetFocusControl(TWinControl* control) {
    static_cast<QLabel*>(Widget())->setBuddy(control ? control->Widget() : nullptr);
}

} // namespace sd
