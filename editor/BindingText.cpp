/*
 * Converts between Qt's strings and the editor's bytes through the EditorEncode and EditorDecode
 * pair, and brings line breaks to a single LF on the way in.
 */
#include "editor/BindingText_p.h"

#include "editor/EditorCodec_p.h"
#include "editor/PlainTextBytes_p.h"
#include "platform/Strings.h"

namespace sd {

// Works on a copy, so the caller's text stays as it is. Only the pair CR LF is folded here; a lone
// CR goes on to the encoder.
std::string ToBytes(const QString& text) {
    QString editorText = text;
    editorText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return EditorEncode(View(editorText));
}

QString ToQString(const std::string& bytes) {
    const std::u16string text = EditorDecode(bytes);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::string AsEditorBytes(const std::string& dialogBytes) {
    return EditorEncode(EditorDecode(dialogBytes));
}

std::string AsReplacement(const std::string& dialogBytes) {
    std::u16string text = EditorDecode(dialogBytes);
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR before LF is dropped, as the LF is copied on the next turn; another CR, also one at
        // the very end, becomes LF. So "a\r\nb\rc" gives "a\nb\nc".
        if (text[i] != u'\r')
            out += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != u'\n')
            out += u'\n';
    }
    return EditorEncode(out);
}

std::vector<std::string> ToBytesList(const QStringList& list) {
    std::vector<std::string> bytes;
    bytes.reserve(static_cast<size_t>(list.size()));
    for (const QString& text : list)
        bytes.push_back(ToBytes(text));
    TStrings entries;
    entries.Assign(std::move(bytes));
    return entries.Items();
}

QStringList ToQStringList(const std::vector<std::string>& list) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(list.size()));
    for (const std::string& entry : list)
        texts.append(ToQString(entry));
    return texts;
}

} // namespace sd
