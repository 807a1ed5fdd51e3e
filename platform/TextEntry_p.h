// What the user may enter into a control. Every control that takes text
// holds bytes of the system's code page, so a character without a form in
// it does not enter: it would show as itself and be held as "?". The
// stand-ins of bytes that form no character are bytes of the code page and
// do enter. In UTF-8 every character enters; only a surrogate that is
// neither half of a pair nor such a stand-in stays out. Internal to the
// platform.
#pragma once

#include <QString>
#include <QValidator>

namespace sd {

// The text without the characters that have no form in the system's code
// page; a surrogate pair is judged as the one character it makes.
QString WithSystemFormOnly(const QString& text);

// For a line edit (and a combo box's edit field): whatever the user enters,
// typed, pasted, dropped or committed by an input method, loses the
// characters without a form in the system's code page. The program's own
// texts, decoded from bytes, have none and pass unchanged.
class TSystemFormValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

} // namespace sd
