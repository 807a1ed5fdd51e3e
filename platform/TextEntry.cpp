/*
 * Filters text down to the characters that HasSystemForm accepts, and offers this as a Qt
 * validator that rewrites the input in place and never rejects it.
 */
#include "TextEntry_p.h"

#include "codepage/SystemText.h"

namespace sd {

QString WithSystemFormOnly(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (HasSystemForm(QChar::surrogateToUcs4(unit, text[i + 1])))
                kept.append(text.mid(i, 2));
            // Passes the low half, already judged with its high half; a lone surrogate is tested
            // by itself below.
            ++i;
            continue;
        }
        if (HasSystemForm(unit.unicode()))
            kept += unit;
    }
    return kept;
}

QValidator::State TSystemFormValidator::validate(QString& input, int& position) const {
    const QString kept = WithSystemFormOnly(input);
    // Filtering only removes units, so equal sizes mean an unchanged text.
    if (kept.size() != input.size()) {
        // The caret stays behind what was entered before it.
        position -=
            static_cast<int>(input.left(position).size() - WithSystemFormOnly(input.left(position)).size());
        input = kept;
    }
    return Acceptable;
}

} // namespace sd
