#include "Memo.h"

#include "Cp932Codec.h"
#include "Exceptions.h"
#include "Strings.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <limits>

// How the memo keeps bytes and Qt positions apart:
//
// The Qt document is the master copy. Every UTF-16 unit of it stands for the
// one or two bytes that the codec encodes it to (a surrogate pair, outside
// code page 932, is one '?'); a block break is one Qt position and the two
// bytes CR LF. The encoded text and the byte offset of every line's start
// are cached and rebuilt only after an edit; the memo's own edits patch the
// cache directly. A byte offset becomes a Qt position by finding its line in
// the line starts (a binary search) and walking that line's units.

namespace {

constexpr int32_t DefaultTextLimit = 256 * 1024 * 1024;
int32_t textLimit = DefaultTextLimit;

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char16_t LineFeed = u'\n';
constexpr char16_t ParagraphSeparator = 0x2029;
constexpr const char* CrLf = "\r\n";
constexpr int32_t CrLfBytes = 2;

constexpr const char* FixedPitchFamily = "IPAGothic";
constexpr int FixedPitchPixels = 16;

constexpr size_t Utf16Units = 0x10000;

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Bytes of each UTF-16 unit on its own, as the codec encodes it.
const std::array<uint8_t, Utf16Units>& UnitBytes() {
    static const std::array<uint8_t, Utf16Units> table = [] {
        std::array<uint8_t, Utf16Units> bytes{};
        for (size_t u = 0; u < Utf16Units; ++u) {
            const char16_t unit = static_cast<char16_t>(u);
            bytes[u] = static_cast<uint8_t>(Utf16ToCp932(std::u16string_view(&unit, 1)).size());
        }
        return bytes;
    }();
    return table;
}

// One character of a line: how many units and bytes it takes.
struct TCharSize {
    int Units;
    int32_t Bytes;
};

TCharSize CharAt(std::u16string_view line, size_t i) {
    if (IsHighSurrogate(line[i]) && i + 1 < line.size() && IsLowSurrogate(line[i + 1]))
        return {2, 1};
    return {1, UnitBytes()[line[i]]};
}

// Bytes of the line's first units (a split surrogate pair stops short).
int32_t BytesOfUnits(std::u16string_view line, size_t units) {
    int32_t bytes = 0;
    for (size_t i = 0; i < units;) {
        const TCharSize size = CharAt(line, i);
        if (i + static_cast<size_t>(size.Units) > units)
            break;
        bytes += size.Bytes;
        i += static_cast<size_t>(size.Units);
    }
    return bytes;
}

// Units before the character that holds the byte at offset within the line;
// an offset past the line's end gives the line's end.
int UnitsOfBytes(std::u16string_view line, int32_t offset) {
    int32_t bytes = 0;
    size_t i = 0;
    while (i < line.size()) {
        const TCharSize size = CharAt(line, i);
        if (bytes + size.Bytes > offset)
            break;
        bytes += size.Bytes;
        i += static_cast<size_t>(size.Units);
    }
    return static_cast<int>(i);
}

std::u16string_view View(const QString& text) {
    return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                               static_cast<size_t>(text.size()));
}

// CR LF, lone CR and lone LF all become LF, the one break Qt inserts as a
// block break. CR and LF never occur inside a double-byte character.
std::string BreaksToLf(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == CR) {
            text += LF;
            if (i + 1 < bytes.size() && bytes[i + 1] == LF)
                ++i;
        } else {
            text += bytes[i];
        }
    }
    return text;
}

QString Decode(const std::string& bytes) {
    return QString::fromStdU16String(Cp932ToUtf16(bytes));
}

// The encoded form of a text whose breaks are LF or Qt's block separator:
// the bytes with CR LF breaks, and the offsets just after each break.
struct TEncoded {
    std::string Bytes;
    std::vector<int32_t> BreakEnds;
};

TEncoded Encode(std::u16string_view text) {
    TEncoded encoded;
    encoded.Bytes.reserve(text.size() + text.size() / 2);
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != LineFeed && text[i] != ParagraphSeparator)
            continue;
        encoded.Bytes += Utf16ToCp932(text.substr(start, i - start));
        if (i < text.size()) {
            encoded.Bytes += CrLf;
            encoded.BreakEnds.push_back(static_cast<int32_t>(encoded.Bytes.size()));
        }
        start = i + 1;
    }
    return encoded;
}

bool SameUnit(char16_t a, char16_t b) {
    const auto canonical = [](char16_t c) { return c == ParagraphSeparator ? LineFeed : c; };
    return canonical(a) == canonical(b);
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
    // The encoded text and the byte offset of each line's first byte; valid
    // until the user edits. LineStarts[0] is 0, one entry per block.
    mutable std::string Text;
    mutable std::vector<int32_t> LineStarts{0};
    mutable bool CacheValid = true;
    // Set while the memo changes the document itself and patches the cache.
    bool OwnEdit = false;

    QTextDocument* Document() const { return Edit->document(); }

    void Invalidate() {
        if (!OwnEdit)
            CacheValid = false;
    }

    void Refresh() const {
        if (CacheValid)
            return;
        Text.clear();
        LineStarts.assign(1, 0);
        for (QTextBlock block = Document()->begin(); block.isValid(); block = block.next()) {
            if (block != Document()->begin()) {
                Text += CrLf;
                LineStarts.push_back(static_cast<int32_t>(Text.size()));
            }
            Text += Utf16ToCp932(View(block.text()));
        }
        CacheValid = true;
    }

    void SetCache(TEncoded encoded) const {
        Text = std::move(encoded.Bytes);
        LineStarts.assign(1, 0);
        LineStarts.insert(LineStarts.end(), encoded.BreakEnds.begin(), encoded.BreakEnds.end());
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

    // Qt position of the character that holds the byte at offset.
    int PositionOf(int32_t offset) const {
        offset = ClampOffset(offset);
        const int32_t line = LineOf(offset);
        const QTextBlock block = Document()->findBlockByNumber(line);
        const QString text = block.text();
        return block.position() + UnitsOfBytes(View(text), offset - LineStarts[static_cast<size_t>(line)]);
    }

    int32_t OffsetOf(int position) const {
        Refresh();
        const QTextBlock block = Document()->findBlock(position);
        const QString text = block.text();
        const size_t units = static_cast<size_t>(std::max(0, position - block.position()));
        return LineStarts[static_cast<size_t>(block.blockNumber())] +
               BytesOfUnits(View(text), std::min(units, static_cast<size_t>(text.size())));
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
                     [this](int, int, int) { p->Invalidate(); });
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
    const QString text = Decode(BreaksToLf(cp932));
    TEncoded encoded = Encode(View(text));
    p->CheckLimit(encoded.Bytes.size());

    // Only the changed middle is replaced, in one undoable step: cheap for a
    // large text with few changes, and Ctrl+Z brings the old text back.
    const QString old = p->Document()->toRawText();
    const std::u16string_view before = View(old);
    const std::u16string_view after = View(text);
    size_t prefix = 0;
    const size_t shorter = std::min(before.size(), after.size());
    while (prefix < shorter && SameUnit(before[prefix], after[prefix]))
        ++prefix;
    size_t suffix = 0;
    while (suffix < shorter - prefix &&
           SameUnit(before[before.size() - 1 - suffix], after[after.size() - 1 - suffix]))
        ++suffix;
    // Never cut a surrogate pair.
    if (prefix > 0 && IsHighSurrogate(after[prefix - 1]))
        --prefix;
    if (suffix > 0 && IsLowSurrogate(after[after.size() - suffix]))
        --suffix;

    if (prefix + suffix < before.size() || prefix + suffix < after.size()) {
        p->OwnEdit = true;
        QTextCursor cursor(p->Document());
        cursor.beginEditBlock();
        cursor.setPosition(static_cast<int>(prefix));
        cursor.setPosition(static_cast<int>(before.size() - suffix), QTextCursor::KeepAnchor);
        cursor.insertText(
            text.mid(static_cast<qsizetype>(prefix), static_cast<qsizetype>(after.size() - suffix - prefix)));
        cursor.endEditBlock();
        p->OwnEdit = false;
    }
    p->SetCache(std::move(encoded));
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
    const QString text = Decode(BreaksToLf(cp932));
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
    // The file is read only up to a NUL byte and one byte past the limit.
    const std::string bytes = ReadTextFile(path, static_cast<size_t>(textLimit));
    p.CheckLimit(bytes.size());
    const QString text = Decode(BreaksToLf(bytes));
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
