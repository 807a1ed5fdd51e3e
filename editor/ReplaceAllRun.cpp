#include "editor/ReplaceAllRun_p.h"

#include "editor/PlainTextBytes_p.h"
#include "editor/SearchDriver.h"
#include "platform/BusyCursor.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <optional>
#include <vector>

namespace sd {

namespace {

// Bytes read between two looks at the clock.
constexpr size_t StepBytes = 256 * 1024;
// Changed lines closer than this go to the document as one piece.
constexpr size_t JoinGapBytes = 4 * 1024;
// The most bytes of old text that one piece replaces.
constexpr size_t PieceBytes = 64 * 1024;

size_t LineStartOf(const std::string& text, size_t offset) {
    if (offset == 0)
        return 0;
    const size_t lf = text.rfind('\n', offset - 1);
    return lf == std::string::npos ? 0 : lf + 1;
}

// The first line start at or after end.
size_t LineEndOf(const std::string& text, size_t end) {
    if (end > 0 && text[end - 1] == '\n')
        return end;
    const size_t lf = text.find('\n', end);
    return lf == std::string::npos ? text.size() : lf + 1;
}

int64_t LineBreaks(const std::string& text, size_t from, size_t to) {
    return std::count(text.begin() + static_cast<std::ptrdiff_t>(from),
                      text.begin() + static_cast<std::ptrdiff_t>(to), '\n');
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
    std::optional<TBusyCursor> busy(std::in_place, old.size());

    TReplaceAllSteps steps(old, pattern, replacement, matchCase);
    while (!steps.StepTo(steps.Passed() + StepBytes)) {
        if (!Breathe(Percent(steps.Passed(), old.size(), 0, 50)))
            return Stopped();
        if (FLong)
            busy.reset(); // the dialog says it, and its button takes clicks
    }
    std::string& result = steps.Result();
    count = steps.Count();
    if (count > 0 && static_cast<int64_t>(result.size()) > TPlainTextBytes::ByteLimit)
        return TEnd::TooLarge;

    if (count > 0 && !FLong && old.size() <= WholeTextBytes) {
        FBytes.SetText(result);
    } else if (count > 0) {
        QTextDocument* document = FDocument;
        const int undoSteps = document->availableUndoSteps();
        const QTextCursor before = FEdit->textCursor();
        const int anchor = before.anchor();
        const int position = before.position();
        QTextCursor cursor(document);
        bool opened = false;
        // Puts each piece of changed lines in its place, from the first on;
        // lines counts the document's blocks before the piece.
        const std::vector<int32_t>& hits = steps.Hits();
        const int64_t growth =
            static_cast<int64_t>(replacement.size()) - static_cast<int64_t>(pattern.size());
        size_t counted = 0;     // old text whose line breaks are in lines
        int64_t lines = 0;      // line breaks of the old text before counted
        int64_t linesGrown = 0; // the document's blocks more than the old text's
        for (size_t i = 0; i < hits.size();) {
            const size_t from = LineStartOf(old, static_cast<size_t>(hits[i]));
            size_t to = LineEndOf(old, static_cast<size_t>(hits[i]) + pattern.size());
            size_t j = i + 1;
            for (; j < hits.size(); ++j) {
                const size_t next = LineStartOf(old, static_cast<size_t>(hits[j]));
                if (next >= to && (next - to > JoinGapBytes || to - from >= PieceBytes))
                    break;
                to = std::max(to, LineEndOf(old, static_cast<size_t>(hits[j]) + pattern.size()));
            }
            lines += LineBreaks(old, counted, from);
            counted = from;
            const int64_t oldBreaks = LineBreaks(old, from, to);
            const auto newFrom =
                static_cast<size_t>(static_cast<int64_t>(from) + static_cast<int64_t>(i) * growth);
            const auto newTo =
                static_cast<size_t>(static_cast<int64_t>(to) + static_cast<int64_t>(j) * growth);
            const std::string_view changed(result.data() + newFrom, newTo - newFrom);

            const int firstBlock = static_cast<int>(lines + linesGrown);
            const QTextBlock endBlock = document->findBlockByNumber(firstBlock + static_cast<int>(oldBreaks));
            const int end = to == old.size() || !endBlock.isValid() ? document->characterCount() - 1
                                                                    : endBlock.position();
            FOwnEdit = true;
            if (!opened)
                cursor.beginEditBlock();
            else
                cursor.joinPreviousEditBlock();
            opened = true;
            cursor.setPosition(document->findBlockByNumber(firstBlock).position());
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            const std::u16string units = EditorDecode(changed);
            cursor.insertText(QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())));
            cursor.endEditBlock();
            FOwnEdit = false;
            linesGrown += LineBreaks(result, newFrom, newTo) - oldBreaks;
            i = j;
            if (i < hits.size() && !Breathe(Percent(from, old.size(), 50, 100))) {
                if (!FOwner || FEdit == nullptr || FEdit->document() != document)
                    return TEnd::Gone;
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
                restored.setPosition(position, QTextCursor::KeepAnchor);
                FEdit->setTextCursor(restored);
                return TEnd::Cancelled;
            }
            if (FLong)
                busy.reset();
        }
    }
    FBytes.SetSelStart(std::min(start, FBytes.TextLength()));
    FBytes.ScrollCaret();
    return TEnd::Done;
}

} // namespace sd
