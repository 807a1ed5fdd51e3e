#include "Memo.h"
#include "Memo_p.h"

#include "BusyCursor.h"
#include "Exceptions.h"
#include "MemoText.h"
#include "Strings.h"
#include "TextEntry_p.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

namespace sd {

// How the memo keeps bytes and Qt positions apart:
//
// The Qt document is the master copy; its encoded text and the byte offset
// of every line's start are cached (TMemoText, which also holds the mapping
// within a line). Every change of the document patches the cache: the lines
// that a change touched are encoded again, the rest only move. A byte offset
// becomes a Qt position by finding its line in the line starts (a binary
// search) and walking that line's units.
//
// SetText compares the new bytes with the cached ones and hands the widget
// only the runs of lines that differ, in one undoable edit: on a large text
// the widget's work and the decoding are in proportion to the change. That
// needs the cached bytes to decode back to the document exactly ("faithful").
//
// A selection that the program assigns waits as byte offsets (with their Qt
// positions) and reaches the widget once, when control returns to the event
// loop or before the widget handles an event: see TMemo::Private::TPending.

namespace {

constexpr int32_t DefaultTextLimit = 128 * 1024 * 1024;
int32_t textLimit = DefaultTextLimit;

constexpr const char* FixedPitchFamily = "IPAGothic";
constexpr int FixedPitchPixels = 16;

std::u16string_view View(const QString& text) {
    return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                               static_cast<size_t>(text.size()));
}

QString Decode(std::string_view bytes, bool* exact = nullptr) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    text.truncate(
        static_cast<qsizetype>(DecodeLines(bytes, reinterpret_cast<char16_t*>(text.data()), exact)));
    return text;
}

// Inserts bytes with CR LF breaks at the cursor a piece at a time, each
// decoded into the same buffer: a large text goes in without a buffer of
// its own size, whose fresh memory costs more than decoding it. Returns
// whether each unit encodes back to its own bytes.
bool InsertDecoded(QTextCursor& cursor, std::string_view bytes) {
    constexpr size_t PieceBytes = 64 * 1024;
    QString piece;
    bool exact = true;
    for (size_t start = 0; start < bytes.size();) {
        // A piece ends after an LF, which ends a break.
        size_t end = bytes.size();
        if (end - start > PieceBytes) {
            const void* lf = std::memchr(bytes.data() + start + PieceBytes - 1, '\n', end - start - PieceBytes + 1);
            if (lf)
                end = static_cast<size_t>(static_cast<const char*>(lf) - bytes.data()) + 1;
        }
        piece.resize(static_cast<qsizetype>(end - start));
        bool pieceExact = true;
        piece.resize(static_cast<qsizetype>(DecodeLines(bytes.substr(start, end - start),
                                                        reinterpret_cast<char16_t*>(piece.data()), &pieceExact)));
        exact = exact && pieceExact;
        cursor.insertText(piece);
        start = end;
    }
    return exact;
}

// The Qt widget. Shift+Enter would insert a line separator inside a block,
// a break with no code page 932 form: it makes a plain line break instead.
// A character without a code page 932 form does not enter, whether typed,
// pasted, dropped or committed by an input method.
class TMemoEdit : public QPlainTextEdit {
protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        const QString kept = WithCp932FormOnly(event->text());
        if (kept.size() != event->text().size() && kept.isEmpty()) {
            event->accept();
            return;
        }
        if ((enter && (event->modifiers() & Qt::ShiftModifier)) || kept.size() != event->text().size()) {
            const Qt::KeyboardModifiers modifiers =
                enter ? event->modifiers() & ~Qt::ShiftModifier : event->modifiers();
            QKeyEvent plain(event->type(), event->key(), modifiers, kept, event->isAutoRepeat(),
                            static_cast<ushort>(event->count()));
            QPlainTextEdit::keyPressEvent(&plain);
            event->setAccepted(plain.isAccepted());
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
    void inputMethodEvent(QInputMethodEvent* event) override {
        const QString kept = WithCp932FormOnly(event->commitString());
        if (kept.size() == event->commitString().size()) {
            QPlainTextEdit::inputMethodEvent(event);
            return;
        }
        QInputMethodEvent filtered(event->preeditString(), event->attributes());
        filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&filtered);
        event->setAccepted(filtered.isAccepted());
    }
    void insertFromMimeData(const QMimeData* source) override {
        if (!source->hasText()) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        QMimeData text;
        text.setText(WithCp932FormOnly(source->text()));
        QPlainTextEdit::insertFromMimeData(&text);
    }
};

// Runs a function before its object handles any event but a paint (a
// change of the cursor inside a paint would paint again).
class TBeforeEvents : public QObject {
public:
    TBeforeEvents(QObject* parent, std::function<void()> run) : QObject(parent), FRun(std::move(run)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Paint)
            FRun();
        return false;
    }

private:
    std::function<void()> FRun;
};

// A byte offset at a character start and its Qt position.
struct TPlace {
    int32_t Offset = 0;
    int Position = 0;
};

} // namespace

struct TMemo::Private {
    QPointer<QPlainTextEdit> Edit;
    mutable TMemoText Cache;
    // False only when a change could not be followed; the next read encodes
    // the whole document again.
    mutable bool CacheValid = true;
    // Set while the memo changes the document itself and patches the cache.
    bool OwnEdit = false;
    mutable TLongLine LongLine;

    // A selection that the program assigned and the widget has not been
    // given yet. The search driver places the caret several times for each
    // match (start, length, scroll), and each placement would make Qt move
    // its cursor and lay out: a run of assignments becomes one cursor
    // change and one scroll, when control returns to the event loop, before
    // the widget handles an event, or before the memo changes the text.
    struct TPending {
        TPlace Anchor;
        TPlace Caret;
        bool Scroll = false;
    };
    std::optional<TPending> Pending;
    bool ApplyPosted = false;
    // The selection last given to the widget, kept until the text changes:
    // while the widget's cursor is still there, reading the selection needs
    // no mapping of its positions back to bytes.
    std::optional<TPending> Applied;

    QTextDocument* Document() const { return Edit->document(); }

    void Assign(TPlace anchor, TPlace caret, bool scroll) {
        // A scroll asked for comes before a later move, as it would have
        // without the delay.
        if (Pending && Pending->Scroll)
            Apply();
        Pending = TPending{anchor, caret, scroll};
        if (!ApplyPosted) {
            ApplyPosted = true;
            QMetaObject::invokeMethod(
                Edit, [this] {
                    ApplyPosted = false;
                    Apply();
                },
                Qt::QueuedConnection);
        }
    }

    void Apply() {
        if (!Pending)
            return;
        const TPending pending = *Pending;
        Pending.reset();
        QTextCursor cursor = Edit->textCursor();
        // Moving the cursor makes Qt lay out the lines it leaves and enters:
        // not done where it already is. Where it moves, Qt also scrolls it
        // into view.
        if (cursor.anchor() != pending.Anchor.Position || cursor.position() != pending.Caret.Position) {
            cursor.setPosition(pending.Anchor.Position);
            cursor.setPosition(pending.Caret.Position, QTextCursor::KeepAnchor);
            Edit->setTextCursor(cursor);
        } else if (pending.Scroll) {
            Edit->ensureCursorVisible();
        }
        Applied = pending;
    }

    // The widget's selection as places, from what was applied when the
    // widget's cursor is still there.
    std::optional<std::pair<TPlace, TPlace>> AppliedSelection(const QTextCursor& cursor) const {
        if (!Applied || cursor.anchor() != Applied->Anchor.Position || cursor.position() != Applied->Caret.Position)
            return std::nullopt;
        return std::pair{Applied->Anchor, Applied->Caret};
    }

    // A change of the document that the memo did not make while a selection
    // waits: the selection moves as the widget's cursor would.
    void FollowPending(int position, int removed, int added) {
        if (!Pending || OwnEdit)
            return;
        const int last = Document()->characterCount() - 1;
        for (TPlace* place : {&Pending->Anchor, &Pending->Caret}) {
            int& at = place->Position;
            if (at >= position + removed)
                at += added - removed;
            else if (at > position)
                at = position;
            at = std::clamp(at, 0, last);
            place->Offset = OffsetOf(at);
        }
    }

    TPlace SelectionStart() const {
        if (Pending)
            return Pending->Anchor.Offset <= Pending->Caret.Offset ? Pending->Anchor : Pending->Caret;
        const QTextCursor cursor = Edit->textCursor();
        if (const auto applied = AppliedSelection(cursor))
            return applied->first.Offset <= applied->second.Offset ? applied->first : applied->second;
        return PlaceOf(OffsetOf(cursor.selectionStart()));
    }

    // The selection's ends as the program sees them: the waiting one, or
    // the widget's.
    std::pair<int32_t, int32_t> Selection() const {
        if (Pending) {
            const auto [start, end] = std::minmax(Pending->Anchor.Offset, Pending->Caret.Offset);
            return {start, end};
        }
        const QTextCursor cursor = Edit->textCursor();
        if (const auto applied = AppliedSelection(cursor)) {
            const auto [start, end] = std::minmax(applied->first.Offset, applied->second.Offset);
            return {start, end};
        }
        return {OffsetOf(cursor.selectionStart()), OffsetOf(cursor.selectionEnd())};
    }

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
        const int32_t oldCount = Cache.LineCount();
        const int32_t newCount = document->blockCount();
        const int end = std::min(position + added, document->characterCount() - 1);
        const QTextBlock first = document->findBlock(position);
        const QTextBlock last = document->findBlock(end);
        const int32_t oldLast = last.blockNumber() - (newCount - oldCount);
        if (!first.isValid() || !last.isValid() || oldLast < first.blockNumber() || oldLast >= oldCount) {
            CacheValid = false;
            return;
        }
        const TEncoded encoded = EncodeBlocks(first, last, last.blockNumber() + 1 < newCount);
        Cache.Patch(Cache.LineStart(first.blockNumber()), Cache.LineStart(oldLast + 1), encoded);
    }

    const TMemoText& Text() const {
        if (!CacheValid) {
            const QTextDocument* document = Document();
            Cache.Assign(EncodeBlocks(document->begin(), document->lastBlock(), false));
            CacheValid = true;
        }
        return Cache;
    }

    // Qt position of the first character of a line; the line count stands
    // for the end of the document.
    int LinePosition(int32_t line) const {
        if (line >= Text().LineCount())
            return Document()->characterCount() - 1;
        return Document()->findBlockByNumber(line).position();
    }

    // The start of the character that holds the byte at offset.
    TPlace PlaceOf(int32_t offset) const {
        offset = Text().Clamp(offset);
        const int32_t line = Cache.LineOf(offset);
        const QTextBlock block = Document()->findBlockByNumber(line);
        const int32_t lineStart = Cache.LineStart(line);
        const int32_t inLine = offset - lineStart;
        TMark mark;
        if (const TLongLine* index = LongLineOf(block))
            mark = CharStartOfBytes(index->Text(), inLine, index->BeforeBytes(inLine));
        else if (Cache.Faithful())
            mark = CharStartOfLineBytes(Cache.Line(line), inLine);
        else
            mark = CharStartOfBytes(View(block.text()), inLine);
        return {lineStart + mark.Bytes, block.position() + static_cast<int>(mark.Units)};
    }

    // A place at or after a known one with no break between them: walked
    // to from there, without looking the line up. A selection's end is
    // found so, a pattern's length after its start.
    TPlace PlaceAfter(TPlace from, int32_t offset) const {
        offset = Text().Clamp(offset);
        if (!Cache.Faithful() || offset < from.Offset)
            return PlaceOf(offset);
        const size_t length = static_cast<size_t>(offset - from.Offset);
        // One byte on, to see a character that the end would cut in two.
        const std::string_view bytes =
            std::string_view(Cache.Bytes()).substr(static_cast<size_t>(from.Offset), length + 1);
        if (bytes.substr(0, length).find_first_of("\r\n") != std::string_view::npos)
            return PlaceOf(offset);
        const TMark mark = CharStartOfLineBytes(bytes, offset - from.Offset);
        return {from.Offset + mark.Bytes, from.Position + static_cast<int>(mark.Units)};
    }

    int32_t OffsetOf(int position) const {
        const QTextBlock block = Document()->findBlock(position);
        const int32_t lineStart = Text().LineStart(block.blockNumber());
        const size_t units =
            static_cast<size_t>(std::clamp(position - block.position(), 0, block.length() - 1));
        if (const TLongLine* index = LongLineOf(block))
            return lineStart + BytesOfUnits(index->Text(), units, index->BeforeUnits(units));
        return lineStart + BytesOfUnits(View(block.text()), units);
    }

    // The index of a long line, built on first use; null for a short line.
    const TLongLine* LongLineOf(const QTextBlock& block) const {
        if (block.length() <= LongLineUnits)
            return nullptr;
        if (LongLine.Line() != block.blockNumber())
            LongLine.Build(block.blockNumber(), block.text().toStdU16String());
        return &LongLine;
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

int32_t MemoTextLimit() {
    return textLimit;
}

void SetMemoTextLimit(int32_t bytes) {
    textLimit = bytes;
}

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner, new TMemoEdit), d(std::make_unique<Private>()) {
    d->Edit = static_cast<QPlainTextEdit*>(Widget());
    QFont font(QString::fromLatin1(FixedPitchFamily));
    font.setPixelSize(FixedPitchPixels);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    d->Edit->setFont(font);
    // As the original platform's memo (WantTabs off): Tab moves the focus on.
    d->Edit->setTabChangesFocus(true);
    SetWordWrap(true);
    SetHideSelection(true);
    SetScrollBars(TScrollStyle::ssNone);
    QObject::connect(d->Edit->document(), &QTextDocument::contentsChange, d->Edit,
                     [this](int position, int removed, int added) {
                         d->LongLine.Clear();
                         d->Applied.reset();
                         d->Follow(position, added);
                         d->FollowPending(position, removed, added);
                     });
    const auto apply = [this] { d->Apply(); };
    d->Edit->installEventFilter(new TBeforeEvents(d->Edit, apply));
    d->Edit->viewport()->installEventFilter(new TBeforeEvents(d->Edit, apply));
    QObject::connect(d->Edit, &QPlainTextEdit::textChanged, d->Edit, [this] {
        if (!d->OwnEdit && OnChange)
            Guarded([this] { OnChange(this); });
    });
}

TMemo::~TMemo() {
    // The connections above reach d: the widget goes first, with nothing
    // left for it to apply.
    d->Pending.reset();
    DestroyWidget();
}

const std::string& TMemo::Text() const {
    return d->Text().Bytes();
}

void TMemo::SetText(const std::string& cp932) {
    const TBusyCursor busy(cp932.size());
    d->Apply();
    std::string widened;
    if (!OnlyCrLfBreaks(cp932))
        widened = BreaksToCrLf(cp932);
    const std::string_view text = widened.empty() ? std::string_view(cp932) : std::string_view(widened);
    const TMemoText& cache = d->Text();
    const std::string_view old = cache.Bytes();

    // Only whole lines that differ go to the widget, in one undoable step:
    // cheap for a large text with few changes, and Ctrl+Z brings the old
    // text back. Where the widget holds a character without a code page 932
    // form, equal bytes do not mean an equal text.
    if (old == text && cache.Faithful()) {
        d->Assign(TPlace{}, TPlace{}, false);
        return;
    }
    const TMemoText::TLineChange change = cache.ChangedLines(text);
    const std::vector<TMemoText::TLineChange> runs = cache.ChangedRuns(text, change);
    // Bytes decode to as many units as encode back to as many bytes.
    size_t size = old.size();
    for (const TMemoText::TLineChange& run : runs)
        size = size - (run.OldTo - run.OldFrom) + (run.NewTo - run.NewFrom);
    d->CheckLimit(size);

    std::vector<TMemoText::TPatch> patches(runs.size());
    d->OwnEdit = true;
    QTextCursor cursor(d->Document());
    cursor.beginEditBlock();
    try {
        // From the last run back, so that the lines before each stay put.
        // What a run starts with stays: Qt moves a cursor where text goes in
        // (the widget's own, often at the start) past that text, and showing
        // the caret afterwards would lay out the line it was moved to. The
        // widget's units are the cached bytes decoded only in a faithful text.
        for (size_t i = runs.size(); i-- > 0;) {
            const TMemoText::TLineChange& run = runs[i];
            const std::string_view changed = text.substr(run.NewFrom, run.NewTo - run.NewFrom);
            const TMark kept =
                cache.Faithful() ? SameStart(old.substr(run.OldFrom, run.OldTo - run.OldFrom), changed) : TMark{};
            cursor.setPosition(d->LinePosition(run.FirstLine) + static_cast<int>(kept.Units));
            cursor.setPosition(d->LinePosition(run.EndLine), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            const bool exact = InsertDecoded(cursor, changed.substr(static_cast<size_t>(kept.Bytes)));
            // The kept start is the cached bytes of the units it stands for.
            patches[i] = {static_cast<int32_t>(run.OldFrom), static_cast<int32_t>(run.OldTo),
                          exact ? EncodeDecoded({}, std::string(changed), true) : EncodeLines(View(Decode(changed)))};
        }
    } catch (...) {
        // The document is the master copy: whatever it holds now is read
        // afresh.
        cursor.endEditBlock();
        d->OwnEdit = false;
        d->CacheValid = false;
        throw;
    }
    cursor.endEditBlock();
    d->OwnEdit = false;
    if (patches.size() == 1 && patches[0].From == 0 && static_cast<size_t>(patches[0].To) == old.size())
        d->Cache.Assign(std::move(patches[0].Inserted));
    else if (patches.size() == 1)
        d->Cache.Patch(patches[0].From, patches[0].To, patches[0].Inserted);
    else if (!patches.empty())
        d->Cache.Patch(patches);
    // The caret goes to the start as a waiting selection: a caller that
    // places it next (as replacing all does) costs the widget one move.
    d->Assign(TPlace{}, TPlace{}, false);
}

int32_t TMemo::TextLength() const {
    return static_cast<int32_t>(Text().size());
}

int32_t TMemo::SelStart() const {
    return d->Selection().first;
}

void TMemo::SetSelStart(int32_t offset) {
    const TPlace at = d->PlaceOf(offset);
    d->Assign(at, at, false);
}

int32_t TMemo::SelLength() const {
    const auto [start, end] = d->Selection();
    return end - start;
}

void TMemo::SetSelLength(int32_t length) {
    const TPlace start = d->SelectionStart();
    d->Assign(start, d->PlaceAfter(start, d->Text().Clamp(int64_t{start.Offset} + length)), true);
}

std::string TMemo::SelText() const {
    const auto [start, end] = d->Selection();
    return Text().substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

void TMemo::SetSelText(const std::string& cp932) {
    d->Apply();
    const QString text = Decode(cp932);
    const TEncoded encoded = EncodeLines(View(text));
    QTextCursor cursor = d->Edit->textCursor();
    const int32_t from = d->OffsetOf(cursor.selectionStart());
    const int32_t to = d->OffsetOf(cursor.selectionEnd());
    d->CheckLimit(d->Cache.Bytes().size() - static_cast<size_t>(to - from) + encoded.Bytes.size());

    d->OwnEdit = true;
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
    d->OwnEdit = false;
    d->Cache.Patch(from, to, encoded);
    d->Edit->setTextCursor(cursor);
}

void TMemo::ScrollCaret() {
    if (d->Pending)
        d->Pending->Scroll = true;
    else
        d->Edit->ensureCursorVisible();
}

int32_t TMemo::LineFromChar(int32_t offset) const {
    if (offset < 0)
        offset = SelStart();
    const TMemoText& text = d->Text();
    return text.LineOf(text.Clamp(offset));
}

int32_t TMemo::LineIndex(int32_t line) const {
    if (line < 0)
        line = LineFromChar(-1);
    if (line >= d->Text().LineCount())
        return -1;
    return d->Cache.LineStart(line);
}

void TMemo::SetWordWrap(bool wrap) {
    d->Edit->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::SetHideSelection(bool hide) {
    // Qt paints the selection of an unfocused widget with the palette's
    // inactive colours.
    QPalette palette = d->Edit->palette();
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
    d->Edit->setPalette(palette);
}

void TMemo::SetScrollBars(TScrollStyle style) {
    const bool horizontal = style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth;
    const bool vertical = style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth;
    d->Edit->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    d->Edit->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemoLines::LoadFromFile(const std::string& path) {
    TMemo::Private& d = *FMemo.d;
    d.Apply();
    std::error_code noSize;
    const TBusyCursor busy(static_cast<size_t>(std::filesystem::file_size(path, noSize)));
    QString text;
    TEncoded encoded;
    {
        // The file is read only up to a NUL byte and one byte past the limit.
        // Its bytes go before the widget takes the text, which needs the most
        // memory.
        std::string bytes = ReadTextFile(path, static_cast<size_t>(textLimit));
        d.CheckLimit(bytes.size());
        bool exact = false;
        text = Decode(bytes, &exact);
        if (exact && OnlyCrLfBreaks(bytes))
            encoded = EncodeDecoded(View(text), std::move(bytes), true);
        else
            encoded = EncodeLines(View(text));
    }
    d.CheckLimit(encoded.Bytes.size());

    d.OwnEdit = true;
    d.Edit->setPlainText(text);
    d.OwnEdit = false;
    d.Cache.Assign(std::move(encoded));
    d.CacheValid = true;
    d.CaretToStart();
}

int32_t TMemoLines::Count() const {
    return FMemo.d->Text().LineCount();
}

} // namespace sd
