#include "Memo.h"

#include "BusyCursor.h"
#include "codepage/CodePage.h"
#include "codepage/Cp932Codec.h"
#include "Exceptions.h"
#include "Strings.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <bitset>
#include <filesystem>
#include <limits>

namespace sd {

// How the memo keeps bytes and Qt positions apart:
//
// The Qt document is the master copy. Every UTF-16 unit of it stands for the
// one or two bytes that the codec encodes it to (a surrogate pair, outside
// code page 932, is one '?'); a block break is one Qt position and the two
// bytes CR LF. The encoded text and the byte offset of every line's start
// are cached. Every change of the document patches the cache: the lines
// that a change touched are encoded again, the rest only move. A byte
// offset becomes a Qt position by finding its line in the line starts (a
// binary search) and walking that line's units.
//
// SetText compares the new bytes with the cached ones and hands the widget
// only the lines that differ, in one edit: on a large text the widget's work
// and the decoding are in proportion to the change. That needs the cached
// bytes to decode back to the document exactly ("faithful"), which holds
// unless the document holds a character without a code page 932 form.

namespace {

constexpr int32_t DefaultTextLimit = 128 * 1024 * 1024;
int32_t textLimit = DefaultTextLimit;

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char16_t CarriageReturn = u'\r';
constexpr char16_t LineFeed = u'\n';
constexpr const char* CrLf = "\r\n";
constexpr size_t CrLfBytes = 2;

constexpr const char* FixedPitchFamily = "IPAGothic";
constexpr int FixedPitchPixels = 16;

constexpr size_t Utf16Units = 0x10000;
// The codec's stand-ins for bytes that form no character.
constexpr char16_t NoCharacterBase = Cp932NoCharacterBase;

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// What the codec makes of each UTF-16 unit on its own.
struct TUnitTables {
    // Bytes of its encoded form.
    std::array<uint8_t, Utf16Units> Bytes{};
    // Whether its bytes decode back to it whatever stands next to them. A
    // stand-in for a lone lead byte may pair with the next character's
    // first byte, so it does not count.
    std::bitset<Utf16Units> Faithful;

    TUnitTables() {
        for (size_t u = 0; u < Utf16Units; ++u) {
            const char16_t unit = static_cast<char16_t>(u);
            const std::string bytes = Utf16ToCp932(std::u16string_view(&unit, 1));
            Bytes[u] = static_cast<uint8_t>(bytes.size());
            const bool loneLead = unit >= NoCharacterBase && unit - NoCharacterBase < 0x100 &&
                                  LeadBytes.test(unit - NoCharacterBase);
            Faithful[u] = !loneLead && Cp932ToUtf16(bytes) == std::u16string(1, unit);
        }
    }
};

const TUnitTables& Units() {
    static const TUnitTables tables;
    return tables;
}

// One character of a line: how many units and bytes it takes.
struct TCharSize {
    int Units;
    int32_t Bytes;
};

TCharSize CharAt(std::u16string_view line, size_t i) {
    if (IsHighSurrogate(line[i]) && i + 1 < line.size() && IsLowSurrogate(line[i + 1]))
        return {2, 1};
    return {1, Units().Bytes[line[i]]};
}

// A character boundary in a line: units and bytes before it.
struct TMark {
    size_t Units = 0;
    int32_t Bytes = 0;
};

// Bytes of the line's first units (a split surrogate pair stops short),
// walking from a boundary at or before them.
int32_t BytesOfUnits(std::u16string_view line, size_t units, TMark from = {}) {
    int32_t bytes = from.Bytes;
    for (size_t i = from.Units; i < units;) {
        const TCharSize size = CharAt(line, i);
        if (i + static_cast<size_t>(size.Units) > units)
            break;
        bytes += size.Bytes;
        i += static_cast<size_t>(size.Units);
    }
    return bytes;
}

// Units before the character that holds the byte at offset within the line;
// an offset past the line's end gives the line's end. The walk starts at a
// boundary at or before the offset.
int UnitsOfBytes(std::u16string_view line, int32_t offset, TMark from = {}) {
    int32_t bytes = from.Bytes;
    size_t i = from.Units;
    while (i < line.size()) {
        const TCharSize size = CharAt(line, i);
        if (bytes + size.Bytes > offset)
            break;
        bytes += size.Bytes;
        i += static_cast<size_t>(size.Units);
    }
    return static_cast<int>(i);
}

// Lines longer than this many units get an index of boundaries, one about
// every MarkUnits units, so that mapping an offset in them walks no more
// than that: a search in a text of one long line costs what its scan costs.
constexpr int LongLineUnits = 16 * 1024;
constexpr size_t MarkUnits = 1024;

// The text of one long line with its boundaries; valid until the document
// changes.
struct TLongLine {
    int Block = -1;
    QString Text;
    std::vector<TMark> Marks;

    void Build(int block, QString text) {
        Block = block;
        Text = std::move(text);
        Marks.assign(1, TMark{});
        const std::u16string_view line(reinterpret_cast<const char16_t*>(Text.utf16()),
                                       static_cast<size_t>(Text.size()));
        TMark at;
        while (at.Units < line.size()) {
            const TCharSize size = CharAt(line, at.Units);
            at.Units += static_cast<size_t>(size.Units);
            at.Bytes += size.Bytes;
            if (at.Units >= Marks.back().Units + MarkUnits)
                Marks.push_back(at);
        }
    }
    void Clear() {
        Block = -1;
        Text.clear();
        Marks.clear();
    }
    TMark BeforeUnits(size_t units) const {
        return *(std::upper_bound(Marks.begin(), Marks.end(), units,
                                  [](size_t u, const TMark& m) { return u < m.Units; }) -
                 1);
    }
    TMark BeforeBytes(int32_t bytes) const {
        return *(std::upper_bound(Marks.begin(), Marks.end(), bytes,
                                  [](int32_t b, const TMark& m) { return b < m.Bytes; }) -
                 1);
    }
};

std::u16string_view View(const QString& text) {
    return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                               static_cast<size_t>(text.size()));
}

bool OnlyCrLfBreaks(std::string_view bytes) {
    for (size_t i = bytes.find_first_of("\r\n"); i != std::string_view::npos;
         i = bytes.find_first_of("\r\n", i + 2)) {
        if (bytes[i] != CR || i + 1 == bytes.size() || bytes[i + 1] != LF)
            return false;
    }
    return true;
}

// Lone CR and lone LF become CR LF. CR and LF never occur inside a
// double-byte character.
std::string BreaksToCrLf(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 16);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == CR || bytes[i] == LF) {
            text += CrLf;
            if (bytes[i] == CR && i + 1 < bytes.size() && bytes[i + 1] == LF)
                ++i;
        } else {
            text += bytes[i];
        }
    }
    return text;
}

// Large texts are converted a piece at a time, each piece ending after a
// line break (a character boundary in either form): the pieces stay in the
// processor's cache, and only the result takes the text's size in memory.
constexpr size_t PieceSize = 64 * 1024;

// End of the piece that begins at start: just after the first CR or LF at
// or after start + PieceSize - 1, or the end.
template <class Char> size_t PieceEnd(std::basic_string_view<Char> text, size_t start) {
    if (text.size() - start <= PieceSize)
        return text.size();
    for (size_t i = start + PieceSize - 1; i < text.size(); ++i)
        if (text[i] == Char(CR) || text[i] == Char(LF))
            return i + 1;
    return text.size();
}

// The widget's form of the bytes: CR LF, lone CR and lone LF all become LF,
// the one break Qt inserts as a block break.
QString Decode(std::string_view bytes) {
    // A byte decodes to at most one unit.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    size_t n = 0;
    bool afterCr = false;
    for (size_t start = 0; start < bytes.size();) {
        const size_t end = PieceEnd(bytes, start);
        for (const char16_t c : Cp932ToUtf16(bytes.substr(start, end - start))) {
            if (c == LineFeed && afterCr) {
                afterCr = false;
                continue;
            }
            afterCr = c == CarriageReturn;
            out[n++] = afterCr ? LineFeed : c;
        }
        start = end;
    }
    text.truncate(static_cast<qsizetype>(n));
    return text;
}

// Encoded text with CR LF breaks: the bytes, the offsets just after each
// break, and whether the bytes decode back to the units.
struct TEncoded {
    std::string Bytes;
    std::vector<int32_t> BreakEnds;
    bool Faithful = true;
};

bool AllFaithful(std::u16string_view units) {
    const std::bitset<Utf16Units>& faithful = Units().Faithful;
    bool all = true;
    for (const char16_t c : units)
        all &= faithful[c];
    return all;
}

// Appends one line's units, encoded.
void AppendLine(TEncoded& encoded, std::u16string_view line) {
    encoded.Bytes += Utf16ToCp932(line);
    encoded.Faithful = encoded.Faithful && AllFaithful(line);
}

void AppendBreak(TEncoded& encoded) {
    encoded.Bytes += CrLf;
    encoded.BreakEnds.push_back(static_cast<int32_t>(encoded.Bytes.size()));
}

// Encodes a text whose breaks are LF, as Decode makes them.
TEncoded Encode(std::u16string_view text) {
    TEncoded encoded;
    const std::array<uint8_t, Utf16Units>& bytesOf = Units().Bytes;
    size_t size = 0;
    for (const char16_t c : text)
        size += c == LineFeed ? CrLfBytes : bytesOf[c];
    encoded.Bytes.reserve(size);
    for (size_t start = 0; start < text.size();) {
        const size_t end = PieceEnd(text, start);
        const std::u16string_view piece = text.substr(start, end - start);
        encoded.Faithful = encoded.Faithful && AllFaithful(piece);
        // LF encodes to itself and is no part of any other code: each LF
        // of the encoded piece is a break.
        const std::string bytes = Utf16ToCp932(piece);
        size_t from = 0;
        for (size_t lf = bytes.find(LF); lf != std::string::npos; lf = bytes.find(LF, from)) {
            encoded.Bytes.append(bytes, from, lf - from);
            AppendBreak(encoded);
            from = lf + 1;
        }
        encoded.Bytes.append(bytes, from);
        start = end;
    }
    return encoded;
}

size_t CommonPrefix(std::string_view a, std::string_view b) {
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return static_cast<size_t>(ia - a.begin());
}

size_t CommonSuffix(std::string_view a, std::string_view b, size_t limit) {
    const auto [ia, ib] = std::mismatch(a.rbegin(), a.rbegin() + static_cast<ptrdiff_t>(limit), b.rbegin());
    return static_cast<size_t>(ia - a.rbegin());
}

// The Qt widget. Shift+Enter would insert a line separator inside a block,
// a break with no code page 932 form: it makes a plain line break instead.
class TMemoEdit : public QPlainTextEdit {
protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & Qt::ShiftModifier)) {
            QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                            event->text(), event->isAutoRepeat(), static_cast<ushort>(event->count()));
            QPlainTextEdit::keyPressEvent(&plain);
            event->setAccepted(plain.isAccepted());
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
};

} // namespace

struct TMemo::Private {
    QPointer<QPlainTextEdit> Edit;
    // The encoded text and the byte offset of each line's first byte.
    // LineStarts[0] is 0, one entry per block.
    mutable std::string Text;
    mutable std::vector<int32_t> LineStarts{0};
    // False only when a change could not be followed; the next read encodes
    // the whole document again.
    mutable bool CacheValid = true;
    // Whether Text decodes back to the document.
    mutable bool Faithful = true;
    // Set while the memo changes the document itself and patches the cache.
    bool OwnEdit = false;
    mutable TLongLine LongLine;

    QTextDocument* Document() const { return Edit->document(); }

    // The encoded lines of the blocks first to last, with a break after the
    // last when one follows it.
    static TEncoded EncodeBlocks(QTextBlock first, const QTextBlock& last, bool breakAfter) {
        TEncoded encoded;
        for (QTextBlock block = first;; block = block.next()) {
            AppendLine(encoded, View(block.text()));
            if (block == last)
                break;
            AppendBreak(encoded);
        }
        if (breakAfter)
            AppendBreak(encoded);
        return encoded;
    }

    // A change of the document that the memo did not make itself: the
    // characters from position on, removed of them gone and added new.
    // Text before position and after the change is as it was, so only the
    // lines between are encoded again.
    void Follow(int position, int added) {
        if (OwnEdit || !CacheValid)
            return;
        const QTextDocument* document = Document();
        const int32_t oldCount = static_cast<int32_t>(LineStarts.size());
        const int32_t newCount = document->blockCount();
        const int end = std::min(position + added, document->characterCount() - 1);
        const QTextBlock first = document->findBlock(position);
        const QTextBlock last = document->findBlock(end);
        const int32_t oldLast = last.blockNumber() - (newCount - oldCount);
        if (!first.isValid() || !last.isValid() || oldLast < first.blockNumber() || oldLast >= oldCount) {
            CacheValid = false;
            return;
        }
        const int32_t from = LineStarts[static_cast<size_t>(first.blockNumber())];
        const int32_t to = oldLast + 1 < oldCount ? LineStarts[static_cast<size_t>(oldLast + 1)]
                                                  : static_cast<int32_t>(Text.size());
        const TEncoded encoded = EncodeBlocks(first, last, last.blockNumber() + 1 < newCount);
        Patch(from, to, encoded);
        Faithful = Faithful && encoded.Faithful;
    }

    void Refresh() const {
        if (CacheValid)
            return;
        const QTextDocument* document = Document();
        SetCache(EncodeBlocks(document->begin(), document->lastBlock(), false));
    }

    void SetCache(TEncoded encoded) const {
        Text = std::move(encoded.Bytes);
        LineStarts.assign(1, 0);
        LineStarts.insert(LineStarts.end(), encoded.BreakEnds.begin(), encoded.BreakEnds.end());
        Faithful = encoded.Faithful;
        CacheValid = true;
    }

    int32_t LineOf(int32_t offset) const {
        Refresh();
        return static_cast<int32_t>(std::upper_bound(LineStarts.begin(), LineStarts.end(), offset) -
                                    LineStarts.begin() - 1);
    }

    int32_t ClampOffset(int64_t offset) const {
        Refresh();
        return static_cast<int32_t>(std::clamp<int64_t>(offset, 0, static_cast<int64_t>(Text.size())));
    }

    // Qt position of the first character of a line; the line count stands
    // for the end of the document.
    int LinePosition(int32_t line) const {
        if (static_cast<size_t>(line) >= LineStarts.size())
            return Document()->characterCount() - 1;
        return Document()->findBlockByNumber(line).position();
    }

    // Qt position of the character that holds the byte at offset.
    int PositionOf(int32_t offset) const {
        offset = ClampOffset(offset);
        const int32_t line = LineOf(offset);
        const QTextBlock block = Document()->findBlockByNumber(line);
        const int32_t inLine = offset - LineStarts[static_cast<size_t>(line)];
        if (const TLongLine* index = LongLineOf(block))
            return block.position() + UnitsOfBytes(View(index->Text), inLine, index->BeforeBytes(inLine));
        return block.position() + UnitsOfBytes(View(block.text()), inLine);
    }

    int32_t OffsetOf(int position) const {
        Refresh();
        const QTextBlock block = Document()->findBlock(position);
        const int32_t lineStart = LineStarts[static_cast<size_t>(block.blockNumber())];
        const size_t units =
            static_cast<size_t>(std::clamp(position - block.position(), 0, block.length() - 1));
        if (const TLongLine* index = LongLineOf(block))
            return lineStart + BytesOfUnits(View(index->Text), units, index->BeforeUnits(units));
        return lineStart + BytesOfUnits(View(block.text()), units);
    }

    // The index of a long line, built on first use; null for a short line.
    const TLongLine* LongLineOf(const QTextBlock& block) const {
        if (block.length() <= LongLineUnits)
            return nullptr;
        if (LongLine.Block != block.blockNumber())
            LongLine.Build(block.blockNumber(), block.text());
        return &LongLine;
    }

    // Replaces the bytes [from, to) of the cache, already replaced in the
    // document, with the encoded new text.
    void Patch(int32_t from, int32_t to, const TEncoded& inserted) const {
        const int32_t delta = static_cast<int32_t>(inserted.Bytes.size()) - (to - from);
        Text.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), inserted.Bytes);
        // Lines that began inside the replaced bytes are gone; later ones move.
        const auto first = std::upper_bound(LineStarts.begin(), LineStarts.end(), from);
        const auto last = std::upper_bound(first, LineStarts.end(), to);
        for (auto it = last; it != LineStarts.end(); ++it)
            *it += delta;
        const auto at = LineStarts.erase(first, last);
        std::vector<int32_t> added;
        added.reserve(inserted.BreakEnds.size());
        for (int32_t end : inserted.BreakEnds)
            added.push_back(from + end);
        LineStarts.insert(at, added.begin(), added.end());
    }

    void CheckLimit(size_t bytes) const {
        if (bytes > static_cast<size_t>(textLimit))
            throw EOutOfResources();
    }

    void CaretToStart() {
        QTextCursor cursor(Document());
        Edit->setTextCursor(cursor);
    }
};

const int32_t TMemo::MaxTextBytes = DefaultTextLimit;

int32_t TMemo::TextLimit() {
    return textLimit;
}

void TMemo::SetTextLimit(int32_t bytes) {
    textLimit = bytes;
}

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner, new TMemoEdit), p(std::make_unique<Private>()) {
    p->Edit = static_cast<QPlainTextEdit*>(Widget());
    QFont font(QString::fromLatin1(FixedPitchFamily));
    font.setPixelSize(FixedPitchPixels);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    p->Edit->setFont(font);
    // As the original platform's memo (WantTabs off): Tab moves the focus on.
    p->Edit->setTabChangesFocus(true);
    SetWordWrap(true);
    SetHideSelection(true);
    SetScrollBars(TScrollStyle::ssNone);
    QObject::connect(p->Edit->document(), &QTextDocument::contentsChange, p->Edit,
                     [this](int position, int, int added) {
                         p->LongLine.Clear();
                         p->Follow(position, added);
                     });
    QObject::connect(p->Edit, &QPlainTextEdit::textChanged, p->Edit, [this] {
        if (!p->OwnEdit && OnChange)
            Guarded([this] { OnChange(this); });
    });
}

TMemo::~TMemo() {
    // The connections above reach p: the widget goes first.
    DestroyWidget();
}

const std::string& TMemo::Text() const {
    p->Refresh();
    return p->Text;
}

void TMemo::SetText(const std::string& cp932) {
    const TBusyCursor busy(cp932.size());
    std::string widened;
    if (!OnlyCrLfBreaks(cp932))
        widened = BreaksToCrLf(cp932);
    const std::string_view text = widened.empty() ? std::string_view(cp932) : std::string_view(widened);
    p->Refresh();
    const std::string& old = p->Text;

    // Only whole lines that differ go to the widget, in one undoable step:
    // cheap for a large text with few changes, and Ctrl+Z brings the old
    // text back. A line start is a character boundary in both texts.
    int32_t firstLine = 0;
    auto lastLine = static_cast<int32_t>(p->LineStarts.size()); // the first line kept after the change
    if (p->Faithful) {
        const size_t prefix = CommonPrefix(old, text);
        const size_t suffix = CommonSuffix(old, text, std::min(old.size(), text.size()) - prefix);
        firstLine = p->LineOf(static_cast<int32_t>(prefix));
        // The kept lines begin after a break that lies inside the common end.
        lastLine = static_cast<int32_t>(std::upper_bound(p->LineStarts.begin(), p->LineStarts.end(),
                                                         static_cast<int32_t>(old.size() - suffix)) -
                                        p->LineStarts.begin());
    }
    const size_t from = static_cast<size_t>(p->LineStarts[static_cast<size_t>(firstLine)]);
    const size_t oldTo = static_cast<size_t>(lastLine) < p->LineStarts.size()
                             ? static_cast<size_t>(p->LineStarts[static_cast<size_t>(lastLine)])
                             : old.size();
    const size_t newTo = oldTo + text.size() - old.size();
    const QString middle = Decode(text.substr(from, newTo - from));
    const TEncoded encoded = Encode(View(middle));
    p->CheckLimit(from + encoded.Bytes.size() + (old.size() - oldTo));

    if (old != text) {
        const int position = p->LinePosition(firstLine);
        const int end = p->LinePosition(lastLine);
        p->OwnEdit = true;
        QTextCursor cursor(p->Document());
        cursor.beginEditBlock();
        cursor.setPosition(position);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.insertText(middle);
        cursor.endEditBlock();
        p->OwnEdit = false;
    }
    const bool faithful = from > 0 || oldTo < old.size() ? p->Faithful && encoded.Faithful : encoded.Faithful;
    p->Patch(static_cast<int32_t>(from), static_cast<int32_t>(oldTo), encoded);
    p->Faithful = faithful;
    p->CaretToStart();
}

int32_t TMemo::TextLength() const {
    return static_cast<int32_t>(Text().size());
}

int32_t TMemo::SelStart() const {
    return p->OffsetOf(p->Edit->textCursor().selectionStart());
}

void TMemo::SetSelStart(int32_t offset) {
    QTextCursor cursor = p->Edit->textCursor();
    cursor.setPosition(p->PositionOf(offset));
    p->Edit->setTextCursor(cursor);
}

int32_t TMemo::SelLength() const {
    const QTextCursor cursor = p->Edit->textCursor();
    return p->OffsetOf(cursor.selectionEnd()) - p->OffsetOf(cursor.selectionStart());
}

void TMemo::SetSelLength(int32_t length) {
    QTextCursor cursor = p->Edit->textCursor();
    const int32_t start = p->OffsetOf(cursor.selectionStart());
    const int32_t end = p->ClampOffset(int64_t{start} + length);
    cursor.setPosition(p->PositionOf(start));
    cursor.setPosition(p->PositionOf(end), QTextCursor::KeepAnchor);
    p->Edit->setTextCursor(cursor);
    p->Edit->ensureCursorVisible();
}

std::string TMemo::SelText() const {
    return Text().substr(static_cast<size_t>(SelStart()), static_cast<size_t>(SelLength()));
}

void TMemo::SetSelText(const std::string& cp932) {
    const QString text = Decode(cp932);
    const TEncoded encoded = Encode(View(text));
    QTextCursor cursor = p->Edit->textCursor();
    const int32_t from = p->OffsetOf(cursor.selectionStart());
    const int32_t to = p->OffsetOf(cursor.selectionEnd());
    p->CheckLimit(p->Text.size() - static_cast<size_t>(to - from) + encoded.Bytes.size());

    p->OwnEdit = true;
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
    p->OwnEdit = false;
    p->Patch(from, to, encoded);
    p->Faithful = p->Faithful && encoded.Faithful;
    p->Edit->setTextCursor(cursor);
}

void TMemo::ScrollCaret() {
    p->Edit->ensureCursorVisible();
}

int32_t TMemo::LineFromChar(int32_t offset) const {
    if (offset < 0)
        offset = SelStart();
    return p->LineOf(p->ClampOffset(offset));
}

int32_t TMemo::LineIndex(int32_t line) const {
    if (line < 0)
        line = LineFromChar(-1);
    p->Refresh();
    if (static_cast<size_t>(line) >= p->LineStarts.size())
        return -1;
    return p->LineStarts[static_cast<size_t>(line)];
}

void TMemo::SetWordWrap(bool wrap) {
    p->Edit->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::SetHideSelection(bool hide) {
    // Qt paints the selection of an unfocused widget with the palette's
    // inactive colours.
    QPalette palette = p->Edit->palette();
    if (hide) {
        palette.setBrush(QPalette::Inactive, QPalette::Highlight,
                         palette.brush(QPalette::Inactive, QPalette::Base));
        palette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                         palette.brush(QPalette::Inactive, QPalette::Text));
    } else {
        palette.setBrush(QPalette::Inactive, QPalette::Highlight,
                         palette.brush(QPalette::Active, QPalette::Highlight));
        palette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                         palette.brush(QPalette::Active, QPalette::HighlightedText));
    }
    p->Edit->setPalette(palette);
}

void TMemo::SetScrollBars(TScrollStyle style) {
    const bool horizontal = style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth;
    const bool vertical = style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth;
    p->Edit->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    p->Edit->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemoLines::LoadFromFile(const std::string& path) {
    TMemo::Private& p = *FMemo.p;
    std::error_code noSize;
    const TBusyCursor busy(static_cast<size_t>(std::filesystem::file_size(path, noSize)));
    QString text;
    {
        // The file is read only up to a NUL byte and one byte past the limit.
        // Its bytes go before the widget takes the text, which needs the most
        // memory.
        const std::string bytes = ReadTextFile(path, static_cast<size_t>(textLimit));
        p.CheckLimit(bytes.size());
        text = Decode(bytes);
    }
    TEncoded encoded = Encode(View(text));
    p.CheckLimit(encoded.Bytes.size());

    p.OwnEdit = true;
    p.Edit->setPlainText(text);
    p.OwnEdit = false;
    p.SetCache(std::move(encoded));
    p.CaretToStart();
}

int32_t TMemoLines::Count() const {
    FMemo.Text();
    return static_cast<int32_t>(FMemo.p->LineStarts.size());
}

} // namespace sd
