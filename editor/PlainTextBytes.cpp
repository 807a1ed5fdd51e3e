#include "editor/PlainTextBytes_p.h"

#include "codepage/Cp932Codec.h"
#include "editor/EditorCodec_p.h"
#include "platform/BusyCursor.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <string_view>

namespace sd {

namespace {

constexpr const char* CrLf = "\r\n";

std::u16string_view View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

QString ToQString(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// One character of a line: its UTF-16 units and its encoded bytes.
struct TCharSize {
    size_t Units;
    int32_t Bytes;
};

TCharSize CharAt(std::u16string_view line, size_t i) {
    if (IsHighSurrogate(line[i]) && i + 1 < line.size() && IsLowSurrogate(line[i + 1]))
        return {2, static_cast<int32_t>(EditorStandInBytes)};
    const size_t bytes = HasExactCp932Form(line[i]) ? EditorBytesOf(line[i]) : EditorStandInBytes;
    return {1, static_cast<int32_t>(bytes)};
}

// Units of the line before the character that holds the byte at offset; the
// line's length when offset lies past it.
size_t UnitsBefore(std::u16string_view line, int32_t offset) {
    int32_t bytes = 0;
    size_t i = 0;
    while (i < line.size()) {
        const TCharSize size = CharAt(line, i);
        if (bytes + size.Bytes > offset)
            break;
        bytes += size.Bytes;
        i += size.Units;
    }
    return i;
}

// Bytes of the line's first units; a split surrogate pair stops short.
int32_t BytesBefore(std::u16string_view line, size_t units) {
    int32_t bytes = 0;
    for (size_t i = 0; i < units;) {
        const TCharSize size = CharAt(line, i);
        if (i + size.Units > units)
            break;
        bytes += size.Bytes;
        i += size.Units;
    }
    return bytes;
}

// Bytes of a text encoded, counted without encoding it.
int64_t EncodedSize(std::u16string_view text) {
    int64_t bytes = 0;
    for (size_t i = 0; i < text.size();) {
        const TCharSize size = CharAt(text, i);
        bytes += size.Bytes;
        i += size.Units;
    }
    return bytes;
}

size_t CommonPrefix(std::string_view a, std::string_view b) {
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return static_cast<size_t>(ia - a.begin());
}

size_t CommonSuffix(std::string_view a, std::string_view b, size_t limit) {
    const auto [ia, ib] = std::mismatch(a.rbegin(), a.rbegin() + static_cast<ptrdiff_t>(limit), b.rbegin());
    return static_cast<size_t>(ia - a.rbegin());
}

} // namespace

TPlainTextBytes::TPlainTextBytes(QPlainTextEdit* edit) : FEdit(edit) {}

TPlainTextBytes::~TPlainTextBytes() {
    QObject::disconnect(FContentsChange);
}

int32_t TPlainTextBytes::TextLength() const {
    return static_cast<int32_t>(Text().size());
}

void TPlainTextBytes::BeginBusy(size_t bytes) {
    FBusy = std::make_unique<TBusyCursor>(bytes);
}

void TPlainTextBytes::EndBusy() {
    FBusy.reset();
}

bool TPlainTextBytes::IsCharacterStart(int32_t offset) const {
    return OffsetOf(PositionOf(offset)) == Clamp(offset);
}

void TPlainTextBytes::Refresh() const {
    const QTextDocument* document = FEdit->document();
    if (FValid && FDocument == document)
        return;
    if (FDocument != document) {
        // A widget given another document: follow that one.
        QObject::disconnect(FContentsChange);
        FContentsChange = QObject::connect(document, &QTextDocument::contentsChange, FEdit,
                                           [this](int position, int, int added) { Follow(position, added); });
        FDocument = document;
    }
    // The raw text keeps every character (plain text would turn a no-break
    // space into a space) and parts blocks with U+2029.
    QString text = document->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    FValid = true;
    FTooLarge = EncodedSize(View(text)) > ByteLimit;
    if (FTooLarge) {
        FText = std::string();
        FLineStarts.assign(1, 0);
        return;
    }
    FText = EditorEncode(View(text));
    // No code page 932 character and no stand-in holds the byte LF: each
    // one ends a break.
    FLineStarts.assign(1, 0);
    for (size_t lf = FText.find('\n'); lf != std::string::npos; lf = FText.find('\n', lf + 1))
        FLineStarts.push_back(static_cast<int32_t>(lf + 1));
}

bool TPlainTextBytes::TooLarge() const {
    Refresh();
    return FTooLarge;
}

void TPlainTextBytes::Drop() const {
    FValid = false;
    FText = std::string();
    FLineStarts.assign(1, 0);
}

void TPlainTextBytes::Follow(int position, int added) const noexcept {
    // An exception here would end the program inside Qt, the user's edit
    // with it; the text is read afresh instead.
    try {
        FollowOrDrop(position, added);
    } catch (...) {
        Drop();
    }
}

void TPlainTextBytes::FollowOrDrop(int position, int added) const {
    if (!FValid)
        return;
    if (FTooLarge) {
        // Its size is not kept: the next read counts it again.
        FValid = false;
        return;
    }
    const QTextDocument* document = FDocument;
    const auto oldCount = static_cast<int32_t>(FLineStarts.size());
    const int32_t newCount = document->blockCount();
    const int end = std::min(position + added, document->characterCount() - 1);
    const QTextBlock first = document->findBlock(position);
    const QTextBlock last = document->findBlock(end);
    // The blocks before first and after last are as they were.
    const int32_t oldLast = last.blockNumber() - (newCount - oldCount);
    if (!first.isValid() || !last.isValid() || oldLast < first.blockNumber() || oldLast >= oldCount) {
        Drop();
        return;
    }
    std::string bytes;
    std::vector<int32_t> breakEnds;
    for (QTextBlock block = first;; block = block.next()) {
        bytes += EditorEncode(View(block.text()));
        if (block == last && block.blockNumber() + 1 == newCount)
            break;
        bytes += CrLf;
        breakEnds.push_back(static_cast<int32_t>(bytes.size()));
        if (block == last)
            break;
    }
    const int32_t from = FLineStarts[static_cast<size_t>(first.blockNumber())];
    const int32_t to = oldLast + 1 < oldCount ? FLineStarts[static_cast<size_t>(oldLast + 1)]
                                              : static_cast<int32_t>(FText.size());
    // Past the limit the offsets would not fit: the next read refuses it.
    if (static_cast<int64_t>(FText.size()) - (to - from) + static_cast<int64_t>(bytes.size()) > ByteLimit) {
        Drop();
        return;
    }
    Patch(from, to, bytes, breakEnds);
}

void TPlainTextBytes::Patch(int32_t from, int32_t to, const std::string& bytes,
                            const std::vector<int32_t>& breakEnds) const {
    const int32_t delta = static_cast<int32_t>(bytes.size()) - (to - from);
    FText.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), bytes);
    // Lines that began inside the replaced bytes are gone; later ones move.
    const auto firstGone = std::upper_bound(FLineStarts.begin(), FLineStarts.end(), from);
    const auto lastGone = std::upper_bound(firstGone, FLineStarts.end(), to);
    for (auto it = lastGone; it != FLineStarts.end(); ++it)
        *it += delta;
    const auto at = FLineStarts.erase(firstGone, lastGone);
    std::vector<int32_t> added;
    added.reserve(breakEnds.size());
    for (const int32_t breakEnd : breakEnds)
        added.push_back(from + breakEnd);
    FLineStarts.insert(at, added.begin(), added.end());
}

const std::string& TPlainTextBytes::Text() const {
    Refresh();
    return FText;
}

int32_t TPlainTextBytes::LineOf(int32_t offset) const {
    Refresh();
    return static_cast<int32_t>(std::upper_bound(FLineStarts.begin(), FLineStarts.end(), offset) -
                                FLineStarts.begin() - 1);
}

int32_t TPlainTextBytes::Clamp(int64_t offset) const {
    Refresh();
    return static_cast<int32_t>(std::clamp<int64_t>(offset, 0, static_cast<int64_t>(FText.size())));
}

int TPlainTextBytes::PositionOf(int32_t offset) const {
    offset = Clamp(offset);
    const int32_t line = LineOf(offset);
    const QTextBlock block = FEdit->document()->findBlockByNumber(line);
    const int32_t inLine = offset - FLineStarts[static_cast<size_t>(line)];
    return block.position() + static_cast<int>(UnitsBefore(View(block.text()), inLine));
}

int32_t TPlainTextBytes::OffsetOf(int position) const {
    Refresh();
    if (FTooLarge)
        return 0;
    const QTextBlock block = FEdit->document()->findBlock(position);
    const auto units = static_cast<size_t>(std::clamp(position - block.position(), 0, block.length() - 1));
    return FLineStarts[static_cast<size_t>(block.blockNumber())] + BytesBefore(View(block.text()), units);
}

int TPlainTextBytes::LinePosition(int32_t line) const {
    if (static_cast<size_t>(line) >= FLineStarts.size())
        return FEdit->document()->characterCount() - 1;
    return FEdit->document()->findBlockByNumber(line).position();
}

void TPlainTextBytes::SetText(const std::string& bytes) {
    Refresh();
    if (FTooLarge || static_cast<int64_t>(bytes.size()) > ByteLimit) {
        FChangeRefused = true;
        return;
    }
    const std::string& old = FText;
    if (old == bytes)
        return;
    // Whole lines that differ are replaced; a line start is a character
    // boundary in both texts.
    const size_t prefix = CommonPrefix(old, bytes);
    const size_t suffix = CommonSuffix(old, bytes, std::min(old.size(), bytes.size()) - prefix);
    const int32_t firstLine = LineOf(static_cast<int32_t>(prefix));
    // The first line kept after the change begins inside the common end.
    const auto keptLine = static_cast<int32_t>(
        std::upper_bound(FLineStarts.begin(), FLineStarts.end(), static_cast<int32_t>(old.size() - suffix)) -
        FLineStarts.begin());
    const auto from = static_cast<size_t>(FLineStarts[static_cast<size_t>(firstLine)]);
    const size_t oldTo = static_cast<size_t>(keptLine) < FLineStarts.size()
                             ? static_cast<size_t>(FLineStarts[static_cast<size_t>(keptLine)])
                             : old.size();
    const size_t newTo = oldTo + bytes.size() - old.size();
    const QString middle = ToQString(EditorDecode(std::string_view(bytes).substr(from, newTo - from)));

    QTextCursor cursor(FEdit->document());
    cursor.setPosition(LinePosition(firstLine));
    cursor.setPosition(LinePosition(keptLine), QTextCursor::KeepAnchor);
    cursor.beginEditBlock();
    cursor.insertText(middle);
    cursor.endEditBlock();
}

int32_t TPlainTextBytes::SelStart() const {
    return OffsetOf(FEdit->textCursor().selectionStart());
}

void TPlainTextBytes::SetSelStart(int32_t offset) {
    QTextCursor cursor = FEdit->textCursor();
    cursor.setPosition(PositionOf(offset));
    FEdit->setTextCursor(cursor);
}

int32_t TPlainTextBytes::SelLength() const {
    const QTextCursor cursor = FEdit->textCursor();
    return OffsetOf(cursor.selectionEnd()) - OffsetOf(cursor.selectionStart());
}

void TPlainTextBytes::SetSelLength(int32_t length) {
    QTextCursor cursor = FEdit->textCursor();
    const int32_t start = OffsetOf(cursor.selectionStart());
    cursor.setPosition(PositionOf(start));
    cursor.setPosition(PositionOf(Clamp(int64_t{start} + length)), QTextCursor::KeepAnchor);
    FEdit->setTextCursor(cursor);
    FEdit->ensureCursorVisible();
}

std::string TPlainTextBytes::SelText() const {
    return Text().substr(static_cast<size_t>(SelStart()), static_cast<size_t>(SelLength()));
}

void TPlainTextBytes::SetSelText(const std::string& bytes) {
    if (TooLarge() || TextLength() - SelLength() + static_cast<int64_t>(bytes.size()) > ByteLimit) {
        FChangeRefused = true;
        return;
    }
    QTextCursor cursor = FEdit->textCursor();
    cursor.beginEditBlock();
    cursor.insertText(ToQString(EditorDecode(bytes)));
    cursor.endEditBlock();
    FEdit->setTextCursor(cursor);
}

void TPlainTextBytes::ScrollCaret() {
    FEdit->ensureCursorVisible();
}

int32_t TPlainTextBytes::LineFromChar(int32_t offset) const {
    if (offset < 0)
        offset = SelStart();
    return LineOf(Clamp(offset));
}

int32_t TPlainTextBytes::LineIndex(int32_t line) const {
    if (line < 0)
        line = LineFromChar(-1);
    Refresh();
    if (static_cast<size_t>(line) >= FLineStarts.size())
        return -1;
    return FLineStarts[static_cast<size_t>(line)];
}

int32_t TPlainTextBytes::Cp932Column() const {
    const QTextCursor cursor = FEdit->textCursor();
    const QTextBlock block = FEdit->document()->findBlock(cursor.selectionStart());
    const QString before = block.text().left(cursor.selectionStart() - block.position());
    return static_cast<int32_t>(Utf16ToCp932(View(before)).size()) + 1;
}

} // namespace sd
