// What the user may enter into a control. Every control that takes text
// holds code page 932 bytes, so a character without a code page 932 form
// does not enter: it would show as itself and be held as "?". The stand-ins
// of bytes that form no character are code page 932 bytes and do enter.
// Internal to the platform.
#pragma once

#include <QString>
#include <QValidator>

namespace sd {

// The text without the characters that have no code page 932 form (a
// surrogate pair is one such character).
QString WithCp932FormOnly(const QString& text);

// For a line edit (and a combo box's edit field): whatever the user enters,
// typed, pasted, dropped or committed by an input method, loses the
// characters without a code page 932 form. The program's own texts, decoded
// from bytes, have none and pass unchanged.
class TCp932Validator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

} // namespace sd
