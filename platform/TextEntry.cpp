#include "TextEntry_p.h"

#include "codepage/Cp932Codec.h"

namespace sd {

QString WithCp932FormOnly(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (HasCp932Form(unit.unicode()))
            kept += unit;
    }
    return kept;
}

QValidator::State TCp932Validator::validate(QString& input, int& position) const {
    const QString kept = WithCp932FormOnly(input);
    if (kept.size() != input.size()) {
        // The caret stays behind what was entered before it.
        position -= static_cast<int>(input.left(position).size() - WithCp932FormOnly(input.left(position)).size());
        input = kept;
    }
    return Acceptable;
}

} // namespace sd
