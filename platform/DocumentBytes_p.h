// TDocumentBytes: the document of a QPlainTextEdit mirrored as the bytes of
// a codec (codepage/TextMirror_p.h), with byte offsets mapped to the
// widget's positions and back. The memo and the Qt binding each hold one,
// with their own codec. Internal; header only, so that both libraries build
// it without exporting it.
//
// The document is the master copy. Each of its changes patches the mirror:
// the blocks that a change touched are encoded again, the rest only move.
// The changes made here (a whole new text, a replaced selection, a loaded
// file) patch it with the bytes they were given, without encoding again. A
// byte offset becomes a position by finding its line in the line starts and
// walking that line, or for a long line from the nearest mark of its index.
#pragma once

#include "codepage/TextMirror_p.h"

#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sd {

// A byte offset at a character start and its position in the document.
struct TPlace {
    int32_t Offset = 0;
    int Position = 0;
};

// Runs a function before the object it filters handles what the user does
// or what shows it: input, focus, a new size, a show. Not a paint (a change
// of the cursor inside a paint would paint again), and nothing that a widget
// being destroyed receives.
class TBeforeEvents : public QObject {
public:
    TBeforeEvents(QObject* parent, std::function<void()> run) : QObject(parent), FRun(std::move(run)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::InputMethodQuery:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Resize:
        case QEvent::Show:
            FRun();
            break;
        default:
            break;
        }
        return false;
    }

private:
    std::function<void()> FRun;
};

inline std::u16string_view View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

template <class Codec> class TDocumentBytes {
    static constexpr char16_t BlockSeparator = 0x2029;

public:
    using TText = TTextMirror<Codec>;

    // byteLimit: the most bytes the mirror holds; a larger text reads as
    // empty and TooLarge. Read at each use, so that a test may lower it.
    TDocumentBytes(QPlainTextEdit* edit, const int64_t& byteLimit) : FEdit(edit), FByteLimit(byteLimit) {
        const auto apply = [this] { Apply(); };
        if (edit) {
            edit->installEventFilter(new TBeforeEvents(&FContext, apply));
            edit->viewport()->installEventFilter(new TBeforeEvents(&FContext, apply));
        }
    }
    ~TDocumentBytes() { QObject::disconnect(FContentsChange); }
    TDocumentBytes(const TDocumentBytes&) = delete;
    TDocumentBytes& operator=(const TDocumentBytes&) = delete;

    // The mirror, read afresh where it could not follow a change or the
    // widget holds another document.
    const TText& Text() const {
        Attach();
        if (!FValid)
            ReadAfresh();
        return FText;
    }
    bool TooLarge() const {
        Text();
        return FTooLarge;
    }
    // Whether the document is changing by a call of this object.
    bool OwnEdit() const { return FOwnEdit; }

    // The start of the character that holds the byte at offset.
    TPlace PlaceOf(int32_t offset) const {
        const TText& text = Text();
        if (FTooLarge)
            return {};
        offset = text.Clamp(offset);
        const int32_t line = text.LineOf(offset);
        const QTextBlock block = Document()->findBlockByNumber(line);
        const int32_t lineStart = text.LineStart(line);
        const int32_t inLine = offset - lineStart;
        TMark mark;
        if (const TLongLine<Codec>* index = LongLineOf(block))
            mark = TText::CharStartOfBytes(index->Text(), inLine, index->BeforeBytes(inLine));
        else if (text.Faithful())
            mark = TText::CharStartOfLineBytes(text.Line(line), inLine);
        else
            mark = TText::CharStartOfBytes(View(block.text()), inLine);
        return {lineStart + mark.Bytes, block.position() + static_cast<int>(mark.Units)};
    }

    // A place at or after a known one with no break between them, walked to
    // from there without looking the line up: a selection's end is found
    // so, a pattern's length after its start.
    TPlace PlaceAfter(TPlace from, int32_t offset) const {
        const TText& text = Text();
        offset = text.Clamp(offset);
        if (!text.Faithful() || offset < from.Offset)
            return PlaceOf(offset);
        const size_t length = static_cast<size_t>(offset - from.Offset);
        // One byte on, to see a character that the end would cut in two.
        const std::string_view bytes =
            std::string_view(text.Bytes()).substr(static_cast<size_t>(from.Offset), length + 1);
        if (bytes.substr(0, length).find_first_of("\r\n") != std::string_view::npos)
            return PlaceOf(offset);
        const TMark mark = TText::CharStartOfLineBytes(bytes, offset - from.Offset);
        return {from.Offset + mark.Bytes, from.Position + static_cast<int>(mark.Units)};
    }

    int32_t OffsetOf(int position) const {
        const TText& text = Text();
        if (FTooLarge)
            return 0;
        const QTextBlock block = Document()->findBlock(position);
        const int32_t lineStart = text.LineStart(block.blockNumber());
        const auto units =
            static_cast<size_t>(std::clamp(position - block.position(), 0, block.length() - 1));
        if (const TLongLine<Codec>* index = LongLineOf(block))
            return lineStart + TText::BytesOfUnits(index->Text(), units, index->BeforeUnits(units));
        return lineStart + TText::BytesOfUnits(View(block.text()), units);
    }

    // Position of the first character of a line; the line count stands for
    // the end of the document.
    int LinePosition(int32_t line) const {
        if (line >= Text().LineCount())
            return Document()->characterCount() - 1;
        return Document()->findBlockByNumber(line).position();
    }

    // --- The selection.
    //
    // A selection that the owner assigns waits as places until it is
    // applied: the search driver places the caret several times for each
    // match (start, length, scroll), and each placement would make Qt move
    // its cursor, lay out and scroll. A run of assignments becomes one cursor
    // change and one scroll: when the owner applies it, when control returns
    // to the event loop, before the widget handles an event, or before a
    // change of the text made here.

    void Assign(TPlace anchor, TPlace caret, bool scroll) {
        // A scroll asked for comes before a later move, as it would have
        // without the delay.
        if (FPending && FPending->Scroll)
            Apply();
        FPending = TSelection{anchor, caret, scroll};
        if (!FApplyPosted) {
            FApplyPosted = true;
            QMetaObject::invokeMethod(
                &FContext,
                [this] {
                    FApplyPosted = false;
                    Apply();
                },
                Qt::QueuedConnection);
        }
    }
    void Discard() { FPending.reset(); }
    // Scrolls the caret into view, or the waiting selection once applied.
    void ScrollCaret() {
        if (FPending)
            FPending->Scroll = true;
        else
            FEdit->ensureCursorVisible();
    }

    void Apply() {
        if (!FPending)
            return;
        const TSelection pending = *FPending;
        FPending.reset();
        if (!FEdit)
            return;
        QTextCursor cursor = FEdit->textCursor();
        // Moving the cursor makes Qt lay out the lines it leaves and enters:
        // not done where it already is. Where it moves, Qt also scrolls it
        // into view.
        if (cursor.anchor() != pending.Anchor.Position || cursor.position() != pending.Caret.Position) {
            cursor.setPosition(pending.Anchor.Position);
            cursor.setPosition(pending.Caret.Position, QTextCursor::KeepAnchor);
            FEdit->setTextCursor(cursor);
        } else if (pending.Scroll) {
            FEdit->ensureCursorVisible();
        }
        FApplied = pending;
    }

    // The start of the selection as the owner sees it: the waiting one, or
    // the widget's.
    TPlace SelectionStart() const {
        const auto [anchor, caret] = SelectionPlaces();
        return anchor.Offset <= caret.Offset ? anchor : caret;
    }
    // The selection's ends as offsets.
    std::pair<int32_t, int32_t> Selection() const {
        const auto [anchor, caret] = SelectionPlaces();
        return std::minmax(anchor.Offset, caret.Offset);
    }

    // Replaces the whole text with bytes whose breaks are CR LF, as one
    // undoable edit in which only the runs of lines that differ reach the
    // widget: cheap for a large text with few changes, and the rest of the
    // lines keep their characters and formats. False, changing nothing,
    // when the text would pass the limit.
    bool ReplaceText(std::string_view text, int64_t limit) {
        Apply();
        const TText& mirror = Text();
        if (FTooLarge || static_cast<int64_t>(text.size()) > std::min(limit, FByteLimit))
            return false;
        const std::string_view old = mirror.Bytes();
        // Where the widget holds what the bytes cannot say, equal bytes do
        // not mean an equal text.
        if (old == text && mirror.Faithful())
            return true;
        const auto runs = mirror.ChangedRuns(text, mirror.ChangedLines(text));
        std::vector<typename TText::TPatch> patches(runs.size());
        QTextCursor cursor(Document());
        Edit([&] {
            cursor.beginEditBlock();
            // From the last run back, so that the lines before each stay
            // put. What a run starts with stays: Qt moves a cursor where
            // text goes in (the widget's own, often at the start) past that
            // text, and showing the caret afterwards would lay out the line
            // it was moved to. The widget's units are the mirror's bytes
            // decoded only in a faithful text.
            for (size_t i = runs.size(); i-- > 0;) {
                const auto& run = runs[i];
                const std::string_view changed = text.substr(run.NewFrom, run.NewTo - run.NewFrom);
                const TMark kept =
                    mirror.Faithful()
                        ? TText::SameStart(old.substr(run.OldFrom, run.OldTo - run.OldFrom), changed)
                        : TMark{};
                cursor.setPosition(LinePosition(run.FirstLine) + static_cast<int>(kept.Units));
                cursor.setPosition(LinePosition(run.EndLine), QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
                const bool exact = InsertDecoded(cursor, changed.substr(static_cast<size_t>(kept.Bytes)));
                patches[i] = {static_cast<int32_t>(run.OldFrom), static_cast<int32_t>(run.OldTo),
                              exact ? TText::EncodeDecoded({}, std::string(changed), true)
                                    : TText::EncodeLines(TText::Decode(changed))};
            }
            cursor.endEditBlock();
        });
        if (patches.size() == 1 && patches[0].From == 0 && static_cast<size_t>(patches[0].To) == old.size())
            FText.Assign(std::move(patches[0].Inserted));
        else if (!patches.empty())
            FText.Patch(patches);
        return true;
    }

    // Replaces the widget's selection with bytes as one undoable edit, the
    // caret after the new text. A selection that ends inside a character
    // (half of a surrogate pair) stops before it. False, changing nothing,
    // when the text would pass the limit.
    bool ReplaceSelection(std::string_view bytes, int64_t limit) {
        Apply();
        const TText& mirror = Text();
        const QString text = ToQString(TText::Decode(bytes));
        const TEncoded encoded = TText::EncodeLines(View(text));
        QTextCursor cursor = FEdit->textCursor();
        const int32_t from = OffsetOf(cursor.selectionStart());
        const int32_t to = OffsetOf(cursor.selectionEnd());
        const int64_t size = static_cast<int64_t>(mirror.Bytes().size()) - (to - from) +
                             static_cast<int64_t>(encoded.Bytes.size());
        if (FTooLarge || size > std::min(limit, FByteLimit))
            return false;
        Edit([&] {
            cursor.setPosition(PlaceOf(from).Position);
            cursor.setPosition(PlaceOf(to).Position, QTextCursor::KeepAnchor);
            cursor.beginEditBlock();
            cursor.insertText(text);
            cursor.endEditBlock();
        });
        FText.Patch(from, to, encoded);
        FEdit->setTextCursor(cursor);
        return true;
    }

    // Gives the widget a new text, whose encoded form is known, without undo.
    void Load(const QString& text, TEncoded encoded) {
        Apply();
        Attach();
        Edit([&] { FEdit->setPlainText(text); });
        FText.Assign(std::move(encoded));
        FValid = true;
        FTooLarge = false;
    }

    // Load in pieces, for a text too large to go into the widget in one
    // turn of the event loop: BeginLoad empties the document, each LoadPiece
    // adds to its end, EndLoad gives the mirror the whole text's bytes.
    // Nothing reads the mirror in between. No step is undoable, as with
    // Load.
    void BeginLoad() {
        Apply();
        Attach();
        FLoadUndo = Document()->isUndoRedoEnabled();
        Edit([&] {
            FEdit->setPlainText(QString());
            Document()->setUndoRedoEnabled(false);
        });
        FValid = false;
    }
    void LoadPiece(const QString& piece) {
        QTextCursor cursor(Document());
        cursor.movePosition(QTextCursor::End);
        Edit([&] { cursor.insertText(piece); });
    }
    void EndLoad(TEncoded encoded) {
        Document()->setUndoRedoEnabled(FLoadUndo);
        Adopt(std::move(encoded));
    }

    // Edits that the caller makes a piece at a time, with the event loop
    // running in between, and whose end it knows in bytes: the mirror does
    // not follow them (which would encode each changed line once more), and
    // a read in between reads the document afresh. Adopt then gives the
    // mirror the document's text, which it holds exactly.
    template <class Change> void EditUnfollowed(Change&& change) {
        Edit(change);
        FValid = false;
    }
    void Adopt(TEncoded encoded) {
        Attach();
        FText.Assign(std::move(encoded));
        FValid = true;
        FTooLarge = false;
    }

private:
    struct TSelection {
        TPlace Anchor;
        TPlace Caret;
        bool Scroll = false;
    };

    QTextDocument* Document() const { return FEdit->document(); }

    // Inserts bytes with CR LF breaks at the cursor a piece at a time, each
    // decoded into the same buffer: a large text goes in without a buffer of
    // its own size, whose fresh memory costs more than decoding it. Returns
    // whether each unit encodes back to its own bytes.
    static bool InsertDecoded(QTextCursor& cursor, std::string_view bytes) {
        constexpr size_t PieceBytes = 64 * 1024;
        QString piece;
        bool exact = true;
        for (size_t start = 0; start < bytes.size();) {
            // A piece ends after an LF, which ends a break.
            size_t end = bytes.size();
            if (end - start > PieceBytes) {
                const void* lf =
                    std::memchr(bytes.data() + start + PieceBytes - 1, '\n', end - start - PieceBytes + 1);
                if (lf)
                    end = static_cast<size_t>(static_cast<const char*>(lf) - bytes.data()) + 1;
            }
            piece.resize(static_cast<qsizetype>(end - start));
            bool pieceExact = true;
            piece.resize(static_cast<qsizetype>(Codec::Decode(
                bytes.substr(start, end - start), reinterpret_cast<char16_t*>(piece.data()), &pieceExact)));
            exact = exact && pieceExact;
            cursor.insertText(piece);
            start = end;
        }
        return exact;
    }

    static QString ToQString(const std::u16string& text) {
        return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    }

    // The waiting selection, or the one last applied while the widget's
    // cursor is still there (no mapping back to bytes), or the widget's.
    std::pair<TPlace, TPlace> SelectionPlaces() const {
        if (FPending)
            return {FPending->Anchor, FPending->Caret};
        const QTextCursor cursor = FEdit->textCursor();
        if (FApplied && cursor.anchor() == FApplied->Anchor.Position &&
            cursor.position() == FApplied->Caret.Position)
            return {FApplied->Anchor, FApplied->Caret};
        const TPlace anchor = PlaceOf(OffsetOf(cursor.anchor()));
        const TPlace caret = cursor.hasSelection() ? PlaceOf(OffsetOf(cursor.position())) : anchor;
        return {anchor, caret};
    }

    // A change of the document that this object did not make while a
    // selection waits: the selection moves as the widget's cursor would.
    void FollowPending(int position, int removed, int added) const {
        if (!FPending || FOwnEdit)
            return;
        const int last = Document()->characterCount() - 1;
        for (TPlace* place : {&FPending->Anchor, &FPending->Caret}) {
            int& at = place->Position;
            if (at >= position + removed)
                at += added - removed;
            else if (at > position)
                at = position;
            at = std::clamp(at, 0, last);
            place->Offset = OffsetOf(at);
        }
    }

    // Follows the widget's document, also one it was given later. A QPointer,
    // so that a new document at the address of a deleted one is not taken
    // for it.
    void Attach() const {
        const QTextDocument* document = Document();
        if (FDocument == document)
            return;
        QObject::disconnect(FContentsChange);
        FContentsChange = QObject::connect(document, &QTextDocument::contentsChange, FEdit,
                                           [this](int position, int removed, int added) {
                                               Follow(position, added);
                                               FApplied.reset();
                                               FollowPending(position, removed, added);
                                           });
        FDocument = document;
        FValid = false;
        // Places in another document say nothing of this one.
        FPending.reset();
        FApplied.reset();
    }

    // Changes the document with the mirror's following of changes off; the
    // caller patches the mirror. Should the change throw, whatever the
    // document holds then is read afresh.
    template <class Change> void Edit(Change&& change) {
        FOwnEdit = true;
        try {
            change();
        } catch (...) {
            FOwnEdit = false;
            FValid = false;
            throw;
        }
        FOwnEdit = false;
    }

    void ReadAfresh() const {
        const QTextDocument* document = Document();
        FLongLine.Clear();
        FValid = true;
        // A text that may pass the limit is measured before it is encoded.
        FTooLarge = int64_t{document->characterCount()} * Codec::MaxUnitBytes > FByteLimit &&
                    EncodedSize(document) > FByteLimit;
        TEncoded encoded;
        if (!FTooLarge) {
            // The raw text in one piece costs less than each block's text on
            // its own; it keeps every character (plain text would turn a
            // no-break space into a space) and parts blocks with U+2029.
            const QString text = document->toRawText();
            const std::u16string_view units = View(text);
            // Room for Japanese text, which grows by half.
            encoded.Bytes.reserve(units.size() + units.size() / 2);
            for (size_t start = 0;;) {
                const size_t end = units.find(BlockSeparator, start);
                TText::AppendLine(encoded, units.substr(start, end == units.npos ? end : end - start));
                if (end == units.npos)
                    break;
                mirror::AppendBreak(encoded);
                start = end + 1;
            }
        }
        FText.Assign(std::move(encoded));
    }

    static int64_t EncodedSize(const QTextDocument* document) {
        int64_t bytes = static_cast<int64_t>(mirror::CrLfBytes) * (document->blockCount() - 1);
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            const QString text = block.text();
            bytes += TText::BytesOfUnits(View(text), static_cast<size_t>(text.size()));
        }
        return bytes;
    }

    // A change of the document that this object did not make: the
    // characters from position on, added of them new. The text before
    // position and after the change is as it was, so only the blocks
    // between are encoded again. Never throws: it runs in Qt's signal, and
    // an exception there would end the program with the user's edit.
    void Follow(int position, int added) const noexcept {
        FLongLine.Clear();
        if (FOwnEdit || !FValid)
            return;
        try {
            const QTextDocument* document = Document();
            const int end = std::min(position + added, document->characterCount() - 1);
            QTextBlock block = document->findBlock(position);
            const QTextBlock last = document->findBlock(end);
            QString held;
            FValid = !FTooLarge && block.isValid() && last.isValid() &&
                     FText.FollowLines(
                         block.blockNumber(), last.blockNumber(), document->blockCount(),
                         [&] {
                             held = block.text();
                             block = block.next();
                             return View(held);
                         },
                         FByteLimit);
        } catch (...) {
            FValid = false;
        }
    }

    // The index of a long line, built on first use; null for a short line.
    const TLongLine<Codec>* LongLineOf(const QTextBlock& block) const {
        if (block.length() <= LongLineUnits)
            return nullptr;
        if (FLongLine.Line() != block.blockNumber())
            FLongLine.Build(block.blockNumber(), block.text().toStdU16String());
        return &FLongLine;
    }

    QPointer<QPlainTextEdit> FEdit;
    const int64_t& FByteLimit;
    mutable QMetaObject::Connection FContentsChange;
    mutable QPointer<const QTextDocument> FDocument;
    mutable TText FText;
    mutable TLongLine<Codec> FLongLine;
    // False when a change could not be followed: the next read encodes the
    // whole document again.
    mutable bool FValid = false;
    mutable bool FTooLarge = false;
    bool FOwnEdit = false;
    // Changed by the document's changes, which reach a reader too.
    mutable std::optional<TSelection> FPending;
    // The selection last given to the widget, kept until the text changes.
    mutable std::optional<TSelection> FApplied;
    bool FApplyPosted = false;
    // Whether the document kept undo steps before a load in pieces.
    bool FLoadUndo = true;
    // Owns the event filters and the posted calls, which go with it: the
    // widget may outlive this object.
    QObject FContext;
};

} // namespace sd
