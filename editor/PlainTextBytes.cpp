/*
 * Presents the text and selection of a QPlainTextEdit as byte offsets, lines and columns. Nearly
 * everything goes through FBytes, which maps offsets to places in the editor and holds the encoded
 * text. Selection changes are assigned there first and pushed on by Apply: SetSelStart leaves that
 * to a later call, such as SetSelLength or Flush.
 */
#include "editor/PlainTextBytes_p.h"

#include "platform/BusyCursor.h"

#include <QPlainTextEdit>
#include <QTextBlock>

namespace sd {

TPlainTextBytes::TPlainTextBytes(QPlainTextEdit* edit) : FEdit(edit), FBytes(edit, ByteLimit) {}

TPlainTextBytes::~TPlainTextBytes() = default;

const std::string& TPlainTextBytes::Text() const {
    return FBytes.Text().Bytes();
}

int32_t TPlainTextBytes::TextLength() const {
    return static_cast<int32_t>(Text().size());
}

bool TPlainTextBytes::TooLarge() const {
    return FBytes.TooLarge();
}

void TPlainTextBytes::SetText(const std::string& bytes) {
    // A refused replacement is only recorded in the flag; the caller gets no result.
    if (!FBytes.ReplaceText(bytes, ByteLimit))
        FChangeRefused = true;
}

void TPlainTextBytes::Adopt(std::string bytes) {
    FBytes.Adopt(TEditorText::EncodeDecoded({}, std::move(bytes), true));
}

int32_t TPlainTextBytes::SelStart() const {
    return FBytes.Selection().first;
}

void TPlainTextBytes::SetSelStart(int32_t offset) {
    const TPlace at = FBytes.PlaceOf(offset);
    FBytes.Assign(at, at, false);
}

int32_t TPlainTextBytes::SelLength() const {
    const auto [start, end] = FBytes.Selection();
    return end - start;
}

void TPlainTextBytes::SetSelLength(int32_t length) {
    const TPlace start = FBytes.SelectionStart();
    // The sum is made in 64 bits, so a start of 10 with a length of 2147483647 reaches Clamp
    // without overflowing.
    FBytes.Assign(start, FBytes.PlaceAfter(start, FBytes.Text().Clamp(int64_t{start.Offset} + length)), true);
    FBytes.Apply();
}

std::string TPlainTextBytes::SelText() const {
    return Text().substr(static_cast<size_t>(SelStart()), static_cast<size_t>(SelLength()));
}

void TPlainTextBytes::SetSelText(const std::string& bytes) {
    if (!FBytes.ReplaceSelection(bytes, ByteLimit))
        FChangeRefused = true;
}

void TPlainTextBytes::Flush() {
    FBytes.Apply();
}

void TPlainTextBytes::ScrollCaret() {
    FBytes.ScrollCaret();
    FBytes.Apply();
}

int32_t TPlainTextBytes::LineFromChar(int32_t offset) const {
    // A negative offset stands for the selection's start.
    if (offset < 0)
        offset = SelStart();
    const TEditorText& text = FBytes.Text();
    return text.LineOf(text.Clamp(offset));
}

int32_t TPlainTextBytes::LineIndex(int32_t line) const {
    if (line < 0)
        line = LineFromChar(-1);
    const TEditorText& text = FBytes.Text();
    return line < text.LineCount() ? text.LineStart(line) : -1;
}

void TPlainTextBytes::BeginBusy(size_t bytes) {
    // Calls do not nest: one EndBusy ends the busy state however many times this ran.
    FBusy = std::make_unique<TBusyCursor>(bytes);
}

void TPlainTextBytes::EndBusy() {
    FBusy.reset();
}

bool TPlainTextBytes::IsCharacterStart(int32_t offset) const {
    // Both sides are clamped alike, so the test fails only where PlaceOf had to move off the
    // offset asked for.
    return FBytes.PlaceOf(offset).Offset == FBytes.Text().Clamp(offset);
}

int32_t TPlainTextBytes::Column() const {
    const QTextCursor cursor = FEdit->textCursor();
    const QTextBlock block = FEdit->document()->findBlock(cursor.selectionStart());
    const QString before = block.text().left(cursor.selectionStart() - block.position());
    // Counts the encoded bytes before the selection's start in its block, from 1: four bytes
    // before it give column 5.
    return TEditorCodec::ColumnBytes(View(before)) + 1;
}

} // namespace sd
