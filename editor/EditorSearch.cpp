#include "editor/EditorSearch.h"

#include "editor/BindingText_p.h"
#include "editor/EditorSearch_p.h"
#include "editor/ReplaceAllRun_p.h"
#include "platform/Strings.h"

#include <QPointer>

#include <utility>

namespace sd {

EditorSearch::EditorSearch(QPlainTextEdit* editor)
    : QObject(editor), d(std::make_unique<Private>(this, editor)) {
    // A Qt program's defaults, set once the binding can hear the dialogs'
    // events: the desktop's keys and font, case ignored, what the user
    // searches for kept in the lists.
    d->Find->SetDesktopManners(true);
    d->Replace->SetDesktopManners(true);
    d->Find->SetDivision(false);
    d->Replace->SetDivision(false);
    d->Find->SetEOption(true);
    d->Find->SetFOption(true);
    d->Replace->SetEOption(true);
    d->Replace->SetFOption(true);
    d->WatchLists();
    d->Told = {d->State, d->Driver.SearchString()};
    // A child, so that the binding's parts can be found from it (the tests
    // read the marks); the binding's own member all the same.
    d->Highlighter.setParent(this);
    connect(this, &EditorSearch::findTextChanged, this, [this] { d->Highlighter.Schedule(); });
    connect(this, &EditorSearch::matchCaseChanged, this, [this] { d->Highlighter.Schedule(); });
}

EditorSearch::~EditorSearch() = default;

TFindDialogBox* EditorSearch::findDialog() const {
    return d->Find;
}

TReplaceDialogBox* EditorSearch::replaceDialog() const {
    return d->Replace;
}

void EditorSearch::showFindDialog() {
    if (d->Ready())
        d->Find->Execute();
    d->Notify();
}

void EditorSearch::showReplaceDialog() {
    if (d->Ready())
        d->Replace->Execute();
    d->Notify();
}

QString EditorSearch::findText() const {
    return ToQString(d->Driver.SearchString());
}

void EditorSearch::setFindText(const QString& text) {
    const std::string bytes = ToBytes(text);
    if (bytes == d->Driver.SearchString())
        return;
    if (d->HasDialogs()) {
        d->Find->SetFindText(bytes);
        d->Replace->SetFindText(bytes);
    }
    d->Binder.TakeFindText(bytes);
    d->Notify();
}

QString EditorSearch::replaceText() const {
    return ToQString(d->State.ReplaceText);
}

void EditorSearch::setReplaceText(const QString& text) {
    d->State.ReplaceText = ToBytes(text);
    if (d->HasDialogs())
        d->Replace->SetReplaceText(d->State.ReplaceText);
    d->Notify();
}

bool EditorSearch::matchCase() const {
    return d->MatchCase();
}

void EditorSearch::setMatchCase(bool on) {
    if (!d->HasDialogs())
        d->State.Options = d->State.Options.With(TSearchFlag::MatchCase, on);
    else if (on != matchCase())
        d->Find->SetDivision(on); // its event takes it in, keeps the other dialog in step and restarts
    d->Notify();
}

QStringList EditorSearch::findHistory() const {
    return ToQStringList(d->State.FindHistory);
}

QStringList EditorSearch::replaceHistory() const {
    return ToQStringList(d->State.ReplaceHistory);
}

void EditorSearch::setReplaceHistory(const QStringList& history) {
    d->State.ReplaceHistory = ToBytesList(history);
    if (d->HasDialogs())
        d->Replace->ReplaceItems()->Assign(d->State.ReplaceHistory);
    d->Notify();
}

void EditorSearch::setFindHistory(const QStringList& history) {
    // As the test program loads its history file, the replace dialog's
    // replacement list starts from the same entries.
    d->State.FindHistory = ToBytesList(history);
    d->State.ReplaceHistory = d->State.FindHistory;
    if (d->HasDialogs()) {
        d->Find->FindItems()->Assign(d->State.FindHistory); // and so the other dialog's
        d->Replace->ReplaceItems()->Assign(d->State.ReplaceHistory);
    }
    d->Notify();
}

bool EditorSearch::highlightAll() const {
    return d->Highlighter.Enabled();
}

void EditorSearch::setHighlightAll(bool on) {
    if (on == highlightAll())
        return;
    d->Highlighter.SetEnabled(on);
    Q_EMIT highlightAllChanged(on);
}

bool EditorSearch::wrapAround() const {
    return d->WrapAround;
}

void EditorSearch::setWrapAround(bool on) {
    if (std::exchange(d->WrapAround, on) != on)
        Q_EMIT wrapAroundChanged(on);
}

int EditorSearch::matchCount() const {
    return d->Count.Total;
}

int EditorSearch::matchIndex() const {
    return d->Count.Index;
}

bool EditorSearch::findNext() {
    return d->Search(true);
}

bool EditorSearch::findPrevious() {
    return d->Search(false);
}

bool EditorSearch::replaceAndFindNext() {
    if (!d->Ready())
        return false;
    if (d->Bytes.TooLarge())
        return d->RefuseTooLarge();
    // A read-only editor is searched, not changed.
    if (!d->Editor->isReadOnly() && !d->Binder.ReplaceAtSelection())
        return d->RefuseTooLarge();
    return d->Search(d->Replace->Direction());
}

int EditorSearch::replaceAll() {
    if (!d->Ready())
        return 0;
    // A run of this binding or another one holds the document: told apart
    // from a replacement that found nothing.
    if (d->ReplaceAllRunning || TReplaceAllRun::Holds(d->Editor->document())) {
        d->ShowResult(TSearchResult::Refused);
        Q_EMIT replaceAllRefused();
        return 0;
    }
    if (d->Bytes.TooLarge()) {
        d->RefuseTooLarge();
        return 0;
    }
    // A read-only editor is not changed.
    if (d->Editor->isReadOnly()) {
        d->ShowResult(TSearchResult::Replaced, 0);
        Q_EMIT replaced(0);
        return 0;
    }
    const QPointer<EditorSearch> self(this);
    int32_t count = 0;
    TReplaceAllRun::TEnd end;
    {
        // Over before the signals: a slot of theirs may replace again, in
        // an editor that is its own again.
        TReplaceAllRun run(this, d->Editor, d->Bytes);
        run.ShowDialog = d->ShowProgress;
        run.Progress = [this](int percent) { Q_EMIT progress(percent); };
        d->ReplaceAllRunning = &run;
        end = run.Run(*d->Binder.ReplaceMatcher(), count);
        if (self)
            d->ReplaceAllRunning = nullptr;
    }
    if (end == TReplaceAllRun::TEnd::Gone)
        return 0; // the binding or its editor is no more
    if (end == TReplaceAllRun::TEnd::TooLarge) {
        d->RefuseTooLarge();
        return 0;
    }
    if (end == TReplaceAllRun::TEnd::Cancelled) {
        d->ShowResult(TSearchResult::Cancelled);
        Q_EMIT replaceAllCancelled();
        return 0;
    }
    d->ShowResult(TSearchResult::Replaced, count);
    Q_EMIT replaced(count);
    return count;
}

void EditorSearch::cancelReplaceAll() {
    if (d->ReplaceAllRunning)
        d->ReplaceAllRunning->Cancel();
}

bool EditorSearch::showProgress() const {
    return d->ShowProgress;
}

void EditorSearch::setShowProgress(bool on) {
    d->ShowProgress = on;
}

bool EditorSearch::showResults() const {
    return d->Find->ResultLine();
}

void EditorSearch::setShowResults(bool on) {
    d->Find->SetResultLine(on);
    d->Replace->SetResultLine(on);
}

} // namespace sd
