#include "editor/ReplaceAllRun_p.h"

#include "driver/SearchDriver.h"
#include "editor/PlainTextBytes_p.h"
#include "platform/BusyCursor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <string_view>

namespace sd {

namespace {

// Bytes read between two looks at the clock.
constexpr size_t StepBytes = 256 * 1024;
// The most bytes between two occurrences read at once.
constexpr size_t AdvanceBytes = 256 * 1024;
// Steps of the writing (an occurrence, or AdvanceBytes read) between two
// looks at the clock.
constexpr unsigned ClockSteps = 32;

// The first character bound at or after from, before end; end if none. A
// byte below 0x40 is a character of its own in both code pages (never the
// second byte of a double-byte character nor part of a UTF-8 sequence or a
// stand-in), but for the LF of a CR LF, which with its CR is one character.
size_t BoundAfter(const std::string& text, size_t from, size_t end) {
    for (size_t at = from; at < end; ++at)
        if (static_cast<unsigned char>(text[at]) < 0x40 && text[at] != '\n')
            return at;
    return end;
}

// The editor's characters that bytes starting and ending at character bounds
// make; a CR LF is one.
int Units(std::string_view bytes) {
    return static_cast<int>(TEditorCodec::UnitsOf(bytes));
}

// The bytes of a match in text.
std::string_view Bytes(const std::string& text, TMatch match) {
    return std::string_view(text).substr(static_cast<size_t>(match.Offset),
                                         static_cast<size_t>(match.Length));
}

// Whether the old text with the occurrences at hits replaced makes bytes
// that the document, so changed, encodes to: every place where two of its
// pieces meet joins as is.
bool NewBytesExact(const std::string& old, const std::string& result, const std::vector<TReplaced>& hits) {
    std::string_view last; // the last piece with bytes
    const auto joins = [&last](std::string_view piece) {
        if (piece.empty())
            return true;
        const bool asIs = TEditorCodec::JoinsAsIs(last, piece);
        last = piece;
        return asIs;
    };
    size_t copied = 0;
    for (const TReplaced& hit : hits) {
        const auto at = static_cast<size_t>(hit.Old.Offset);
        if (!joins(std::string_view(old).substr(copied, at - copied)) || !joins(Bytes(result, hit.New)))
            return false;
        copied = static_cast<size_t>(hit.Old.End());
    }
    return joins(std::string_view(old).substr(copied));
}

int Percent(size_t done, size_t all, int from, int to) {
    return all == 0
               ? to
               : from + static_cast<int>(static_cast<double>(done) / static_cast<double>(all) * (to - from));
}

// The runs that live, whose documents Holds looks at.
std::vector<const TReplaceAllRun*>& LiveRuns() {
    static std::vector<const TReplaceAllRun*> runs;
    return runs;
}

} // namespace

// Hears the program's own setReadOnly on the editor (Qt sends the event for
// every call, also one that changes nothing) and the window's close.
class TReplaceAllRun::TWatcher : public QObject {
public:
    explicit TWatcher(TReplaceAllRun& run) : FRun(run) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ReadOnlyChange && watched == FRun.FEdit && !FRun.FOwnReadOnly)
            FRun.ReadOnlyChanged();
        else if (event->type() == QEvent::Close && watched == FRun.FWindow)
            FRun.FCloseSeen = true;
        return false;
    }

private:
    TReplaceAllRun& FRun;
};

TReplaceAllRun::TReplaceAllRun(QObject* owner, QPlainTextEdit* edit, TPlainTextBytes& bytes)
    : FOwner(owner), FEdit(edit), FDocument(edit->document()), FBytes(bytes) {
    LiveRuns().push_back(this);
}

TReplaceAllRun::~TReplaceAllRun() {
    std::vector<const TReplaceAllRun*>& runs = LiveRuns();
    runs.erase(std::find(runs.begin(), runs.end(), this));
    FWatcher.reset();
    QObject::disconnect(FWatch);
    delete FDialog.data();
    if (FLong && FEdit)
        SetReadOnly(FWasReadOnly);
}

bool TReplaceAllRun::Holds(const QTextDocument* document) {
    const std::vector<const TReplaceAllRun*>& runs = LiveRuns();
    return std::any_of(runs.begin(), runs.end(),
                       [document](const TReplaceAllRun* run) { return run->FDocument == document; });
}

TReplaceAllRun::TEnd TReplaceAllRun::Stopped() const {
    return FOwner ? TEnd::Cancelled : TEnd::Gone;
}

void TReplaceAllRun::SetReadOnly(bool on) {
    FOwnReadOnly = true;
    FEdit->setReadOnly(on);
    FOwnReadOnly = false;
}

void TReplaceAllRun::ReadOnlyChanged() {
    FWasReadOnly = FEdit->isReadOnly();
    // Still none of the user's keys until the run ends.
    if (!FWasReadOnly)
        SetReadOnly(true);
}

void TReplaceAllRun::BecomeLong() {
    FLong = true;
    // The dialog says it, and its button takes clicks.
    FBusy.reset();
    FWasReadOnly = FEdit->isReadOnly();
    // The user's keys must not change the text under the slices.
    SetReadOnly(true);
    FWindow = FEdit->window();
    FWatcher = std::make_unique<TWatcher>(*this);
    FEdit->installEventFilter(FWatcher.get());
    FWindow->installEventFilter(FWatcher.get());
    FWatch = QObject::connect(FDocument, &QTextDocument::contentsChange, FEdit, [this] {
        if (!FOwnEdit)
            FOutsideChange = true;
    });
    if (ShowDialog) {
        FDialog = new QProgressDialog(
            QCoreApplication::translate("sd::EditorSearch", "Replacing all occurrences..."),
            QCoreApplication::translate("QProgressDialog", "Cancel"), 0, 100, FEdit->window());
        FDialog->setWindowModality(Qt::WindowModal);
        FDialog->setMinimumDuration(0);
        FDialog->setAutoClose(false);
        FDialog->setAutoReset(false);
        QObject::connect(FDialog, &QProgressDialog::canceled, FDialog, [this] { FCancelled = true; });
        // Esc that reaches the dialog itself, not through its shortcut (as
        // when its window is not the active one), rejects it: a cancel too.
        QObject::connect(FDialog, &QProgressDialog::rejected, FDialog, [this] { FCancelled = true; });
        FDialog->show();
    }
}

bool TReplaceAllRun::Breathe(int percent) {
    if (!FLong) {
        if (FClock.elapsed() < LongAfterMs)
            return true;
        BecomeLong();
    } else if (FClock.elapsed() - FTurnMs < SliceMs) {
        return true;
    }
    if (percent != FPercent) {
        FPercent = percent;
        if (FDialog)
            FDialog->setValue(percent);
        if (Progress)
            Progress(percent);
        if (!FOwner)
            return false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    FTurnMs = FClock.elapsed();
    // A closed window that stays hidden is a user who left the run.
    if (FWindow && FWindow->isVisible())
        FCloseSeen = false; // the close was refused
    const bool closed = FCloseSeen;
    return FOwner && FEdit && FEdit->document() == FDocument && !FCancelled && !FOutsideChange && !closed;
}

TReplaceAllRun::TEnd TReplaceAllRun::Run(const TMatcher& matcher, int32_t& count) {
    FClock.start();
    const int32_t start = FBytes.SelStart();
    // A copy: the mirror may be read afresh while the event loop runs.
    const std::string old = FBytes.Text();
    FBusy = std::make_unique<TBusyCursor>(old.size());

    TReplaceAllSteps steps(old, matcher);
    while (!steps.StepTo(steps.Passed() + StepBytes)) {
        if (!Breathe(Percent(steps.Passed(), old.size(), 0, 50)))
            return Stopped();
    }
    std::string& result = steps.Result();
    count = steps.Count();
    if (count > 0 && static_cast<int64_t>(result.size()) > TPlainTextBytes::ByteLimit)
        return TEnd::TooLarge;

    if (count > 0 && !FLong && old.size() <= WholeTextBytes) {
        FBytes.SetText(result);
    } else if (count > 0) {
        if (const TEnd end = WriteInPlace(old, result, steps.Hits(), count); end != TEnd::Done)
            return end;
        // All written, as the new bytes say unless a unit met one that it
        // pairs with: then the text is read afresh when next read.
        if (!FOutsideChange && NewBytesExact(old, result, steps.Hits()))
            FBytes.Adopt(std::move(result));
    }
    FBytes.SetSelStart(std::min(start, FBytes.TextLength()));
    FBytes.ScrollCaret();
    return TEnd::Done;
}

TReplaceAllRun::TEnd TReplaceAllRun::WriteInPlace(const std::string& old, const std::string& result,
                                                  const std::vector<TReplaced>& hits, int32_t& count) {
    QTextDocument* document = FDocument;
    // Undo can take the run back only while its one step sits on the stack
    // just above the steps there were; a program that turns undo off, or
    // clears the stack, takes that away.
    const bool undoOn = document->isUndoRedoEnabled();
    const int undoSteps = document->availableUndoSteps();
    FUndoLost = false;
    const QMetaObject::Connection undoWatch =
        QObject::connect(document, &QTextDocument::undoAvailable, document, [this](bool available) {
            if (!available)
                FUndoLost = true;
        });
    const int anchor = FEdit->textCursor().anchor();
    const int caret = FEdit->textCursor().position();
    // What replaces the last occurrence, decoded: the next one is most
    // often replaced by the same bytes.
    std::string_view insertedBytes;
    QString inserted;
    QTextCursor cursor(document);
    std::vector<int> written; // where each occurrence written began in the old text
    written.reserve(hits.size());
    size_t offset = 0;   // a character bound in the old text, at or before the next occurrence
    int position = 0;    // where offset is in the document as it was
    int64_t shift = 0;   // characters that the replacements so far added
    bool opened = false; // the edit block, to which each slice adds
    unsigned stepsDone = 0;
    for (size_t i = 0; i < hits.size();) {
        FOwnEdit = true;
        // A slice's occurrences go in one edit, which the document and its
        // watchers take in at its end; the binding's text takes the new
        // bytes at the run's end instead.
        FBytes.EditUnfollowed([&] {
            if (!opened)
                cursor.beginEditBlock();
            else
                cursor.joinPreviousEditBlock();
            opened = true;
            const qint64 sliceStart = FClock.elapsed();
            do {
                const auto hit = static_cast<size_t>(hits[i].Old.Offset);
                // The text up to the next occurrence, read a piece at a time
                // where it is long.
                const size_t upTo =
                    hit - offset > AdvanceBytes ? BoundAfter(old, offset + AdvanceBytes, hit) : hit;
                position += Units(std::string_view(old).substr(offset, upTo - offset));
                offset = upTo;
                if (offset < hit)
                    continue;
                const int matched = Units(Bytes(old, hits[i].Old));
                if (const std::string_view bytes = Bytes(result, hits[i].New); bytes != insertedBytes) {
                    const std::u16string units = EditorDecode(bytes);
                    inserted = QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
                    insertedBytes = bytes;
                }
                cursor.setPosition(static_cast<int>(position + shift));
                cursor.setPosition(static_cast<int>(position + shift + matched), QTextCursor::KeepAnchor);
                cursor.insertText(inserted);
                written.push_back(position);
                shift += static_cast<int64_t>(inserted.size()) - matched;
                ++i;
            } while (i < hits.size() &&
                     (++stepsDone % ClockSteps != 0 || FClock.elapsed() - sliceStart < SliceMs));
            cursor.endEditBlock();
        });
        FOwnEdit = false;
        if (i < hits.size() && !Breathe(Percent(i, hits.size(), 50, 100))) {
            QObject::disconnect(undoWatch);
            const bool here = FOwner && FEdit && FEdit->document() == document;
            // The program changed the text: its change stays, and so does
            // whatever of the run it left. The count is what the text holds.
            if (FOutsideChange) {
                if (!FOwner)
                    return TEnd::Gone;
                count = here ? StillThere(old, result, hits, i) : 0;
                return count > 0 ? TEnd::Done : TEnd::Cancelled;
            }
            if (document) // gone with the editor, or replaced and deleted: nothing to put back
                TakeBack(document, old, result, hits, written,
                         undoOn && !FUndoLost && document->isUndoRedoEnabled() &&
                             document->availableUndoSteps() > undoSteps);
            if (here) {
                QTextCursor restored(document);
                restored.setPosition(anchor);
                restored.setPosition(caret, QTextCursor::KeepAnchor);
                FEdit->setTextCursor(restored);
            }
            return FOwner ? TEnd::Cancelled : TEnd::Gone;
        }
    }
    QObject::disconnect(undoWatch);
    return TEnd::Done;
}

void TReplaceAllRun::TakeBack(QTextDocument* document, const std::string& old, const std::string& result,
                              const std::vector<TReplaced>& hits, const std::vector<int>& written,
                              bool undoUsable) {
    FOwnEdit = true;
    if (undoUsable) {
        // One undo takes back the slices so far; the redo it leaves was
        // never the user's.
        document->undo();
        document->clearUndoRedoStacks(QTextDocument::RedoStack);
    } else {
        // From the first on, each put back brings the next to where it was
        // in the old text.
        QTextCursor cursor(document);
        cursor.beginEditBlock();
        for (size_t j = 0; j < written.size(); ++j) {
            const std::u16string units = EditorDecode(Bytes(old, hits[j].Old));
            cursor.setPosition(written[j]);
            cursor.setPosition(written[j] + Units(Bytes(result, hits[j].New)), QTextCursor::KeepAnchor);
            cursor.insertText(QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())));
        }
        cursor.endEditBlock();
        // The stack was emptied during the run or started then: what it
        // holds now is the run and its taking back.
        if (document->isUndoRedoEnabled())
            document->clearUndoRedoStacks();
    }
    FOwnEdit = false;
}

int32_t TReplaceAllRun::StillThere(const std::string& old, const std::string& result,
                                   const std::vector<TReplaced>& hits, size_t written) const {
    // The text as the run left it: the new text up to the first occurrence
    // not written, the old one from there.
    const std::string left = result.substr(0, static_cast<size_t>(hits[written].New.Offset)) +
                             old.substr(static_cast<size_t>(hits[written].Old.Offset));
    const std::string& now = FBytes.Text();
    const size_t shorter = std::min(left.size(), now.size());
    const size_t same = static_cast<size_t>(
        std::mismatch(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(shorter), now.begin()).first -
        left.begin());
    const size_t sameEnd = static_cast<size_t>(
        std::mismatch(left.rbegin(), left.rbegin() + static_cast<std::ptrdiff_t>(shorter - same),
                      now.rbegin())
            .first -
        left.rbegin());
    // An occurrence counts when it reads as left; an empty one when the
    // byte past it (before it, at the end) does.
    int32_t still = 0;
    for (size_t j = 0; j < written; ++j) {
        const auto at = static_cast<size_t>(hits[j].New.Offset);
        const size_t length = static_cast<size_t>(hits[j].New.Length);
        const size_t empty = length == 0 ? 1 : 0;
        if (at + length + empty <= same || at >= left.size() - sameEnd + empty)
            ++still;
    }
    return still;
}

} // namespace sd
