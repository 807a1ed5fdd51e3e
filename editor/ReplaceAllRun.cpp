#include "editor/ReplaceAllRun_p.h"

#include "editor/PlainTextBytes_p.h"
#include "editor/SearchDriver.h"
#include "platform/BusyCursor.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <string_view>

namespace sd {

namespace {

// Bytes read between two looks at the clock.
constexpr size_t StepBytes = 256 * 1024;
// The most bytes between two occurrences read at once.
constexpr size_t AdvanceBytes = 256 * 1024;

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
int Units(std::string_view bytes, std::u16string& scratch) {
    if (scratch.size() < bytes.size())
        scratch.resize(std::max(bytes.size(), 2 * scratch.size()));
    return static_cast<int>(TEditorCodec::Decode(bytes, scratch.data(), nullptr));
}

int Percent(size_t done, size_t all, int from, int to) {
    return all == 0
               ? to
               : from + static_cast<int>(static_cast<double>(done) / static_cast<double>(all) * (to - from));
}

} // namespace

TReplaceAllRun::TReplaceAllRun(QObject* owner, QPlainTextEdit* edit, TPlainTextBytes& bytes)
    : FOwner(owner), FEdit(edit), FDocument(edit->document()), FBytes(bytes) {}

TReplaceAllRun::~TReplaceAllRun() {
    QObject::disconnect(FWatch);
    delete FDialog.data();
    if (FLong && FEdit)
        FEdit->setReadOnly(FWasReadOnly);
}

TReplaceAllRun::TEnd TReplaceAllRun::Stopped() const {
    return FOwner && FEdit ? TEnd::Cancelled : TEnd::Gone;
}

void TReplaceAllRun::BecomeLong() {
    FLong = true;
    // The dialog says it, and its button takes clicks.
    FBusy.reset();
    FWasReadOnly = FEdit->isReadOnly();
    // The user's keys must not change the text under the slices.
    FEdit->setReadOnly(true);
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
    return FOwner && FEdit && FEdit->document() == FDocument && !FCancelled && !FOutsideChange;
}

TReplaceAllRun::TEnd TReplaceAllRun::Run(const std::string& pattern, const std::string& replacement,
                                         bool matchCase, int32_t& count) {
    FClock.start();
    const int32_t start = FBytes.SelStart();
    // A copy: the mirror may be read afresh while the event loop runs.
    const std::string old = FBytes.Text();
    FBusy = std::make_unique<TBusyCursor>(old.size());

    TReplaceAllSteps steps(old, pattern, replacement, matchCase);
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
        if (const TEnd end = WriteInPlace(old, steps.Hits(), pattern.size(), replacement, count);
            end != TEnd::Done)
            return end;
    }
    FBytes.SetSelStart(std::min(start, FBytes.TextLength()));
    FBytes.ScrollCaret();
    return TEnd::Done;
}

TReplaceAllRun::TEnd TReplaceAllRun::WriteInPlace(const std::string& old, const std::vector<int32_t>& hits,
                                                  size_t patternBytes, const std::string& replacement,
                                                  int32_t& count) {
    QTextDocument* document = FDocument;
    const int undoSteps = document->availableUndoSteps();
    const int anchor = FEdit->textCursor().anchor();
    const int caret = FEdit->textCursor().position();
    const std::u16string replacementUnits = EditorDecode(replacement);
    const QString inserted =
        QString::fromUtf16(replacementUnits.data(), static_cast<qsizetype>(replacementUnits.size()));
    std::u16string scratch;
    QTextCursor cursor(document);
    size_t offset = 0;   // a character bound in the old text, at or before the next occurrence
    int position = 0;    // where offset is in the document as it was
    int64_t shift = 0;   // characters that the replacements so far added
    bool opened = false; // the edit block, to which each slice adds
    for (size_t i = 0; i < hits.size();) {
        FOwnEdit = true;
        if (!opened)
            cursor.beginEditBlock();
        else
            cursor.joinPreviousEditBlock();
        opened = true;
        // A slice's occurrences go in one edit, which the document and its
        // watchers take in at its end.
        const qint64 sliceStart = FClock.elapsed();
        do {
            const auto hit = static_cast<size_t>(hits[i]);
            // The text up to the next occurrence, read a piece at a time
            // where it is long.
            const size_t upTo =
                hit - offset > AdvanceBytes ? BoundAfter(old, offset + AdvanceBytes, hit) : hit;
            position += Units(std::string_view(old).substr(offset, upTo - offset), scratch);
            offset = upTo;
            if (offset < hit)
                continue;
            const int matched = Units(std::string_view(old).substr(hit, patternBytes), scratch);
            cursor.setPosition(static_cast<int>(position + shift));
            cursor.setPosition(static_cast<int>(position + shift + matched), QTextCursor::KeepAnchor);
            cursor.insertText(inserted);
            shift += static_cast<int64_t>(inserted.size()) - matched;
            ++i;
        } while (i < hits.size() && FClock.elapsed() - sliceStart < SliceMs);
        cursor.endEditBlock();
        FOwnEdit = false;
        if (i < hits.size() && !Breathe(Percent(i, hits.size(), 50, 100))) {
            if (!FOwner || FEdit == nullptr || FEdit->document() != document)
                return TEnd::Gone;
            // A change from outside is the newest undo step now, and the
            // places of the occurrences left are no longer known: what is
            // written stays, as its own undo step, and so does the change.
            if (FOutsideChange) {
                count = static_cast<int32_t>(i);
                return TEnd::Done;
            }
            // One undo takes back the slices so far; the redo it leaves
            // was never the user's.
            if (document->availableUndoSteps() > undoSteps) {
                FOwnEdit = true;
                document->undo();
                FOwnEdit = false;
            }
            document->clearUndoRedoStacks(QTextDocument::RedoStack);
            QTextCursor restored(document);
            restored.setPosition(anchor);
            restored.setPosition(caret, QTextCursor::KeepAnchor);
            FEdit->setTextCursor(restored);
            return TEnd::Cancelled;
        }
    }
    return TEnd::Done;
}

} // namespace sd
