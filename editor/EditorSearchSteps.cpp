#include "editor/EditorSearch_p.h"

#include "components/DialogControls_p.h"

#include <QScreen>
#include <QTextBlock>
#include <QWidget>

namespace sd {

void EditorSearch::Private::BindDriver() {
    Driver.OnSearchStart = [this] { Result = TResult::None; };
    Driver.OnFound = [this](int32_t line, int32_t) {
        Result = TResult::Found;
        FoundLine = line;
    };
    Driver.OnNotFound = [this] { Result = TResult::NotFound; };
    Driver.OnPickFindText = [this](const std::string& picked) { KeepWholeCharacters(picked); };
}

bool EditorSearch::Private::Search(bool down) {
    if (!Ready())
        return false;
    if (Bytes.TooLarge())
        return RefuseTooLarge();
    WatchDocument();
    Result = TResult::None;
    Wrapped = false;
    ForgetCount();
    // Every search runs when it wraps: the other end may hold one.
    if (WrapAround)
        RunAgain();
    const int32_t from = Bytes.SelStart();
    Driver.SearchText(down, *SearchMatcher());
    if (Result == TResult::NotFound && WrapAround) {
        Bytes.SetSelStart(down ? 0 : Bytes.TextLength());
        RunAgain();
        Driver.SearchText(down, *SearchMatcher());
        Wrapped = Result == TResult::Found;
        if (!Wrapped)
            Bytes.SetSelStart(from); // nothing anywhere: the caret stays
    }
    Bytes.Flush();
    if (Result == TResult::Found) {
        FoundColumn = SelectionStart().positionInBlock() + 1;
        KeepMatchInSight();
        StartCount();
    }
    return Report();
}

// The driver runs a search that found nothing again.
void EditorSearch::Private::RunAgain() {
    if (Driver.FoundPos() == -1)
        Driver.SetFoundPos(0);
}

// An edit may have made an occurrence, and changes the count. The
// editor may have been given another document since the last search,
// which counts as an edit.
void EditorSearch::Private::WatchDocument() {
    QTextDocument* document = Editor->document();
    if (Watched == document)
        return;
    QObject::disconnect(WatchedChange);
    WatchedChange = QObject::connect(document, &QTextDocument::contentsChange, Q, [this] { TextEdited(); });
    if (Watched)
        TextEdited();
    Watched = document;
}

// A count of the document before, running or waiting, is no count of
// this one.
void EditorSearch::Private::DocumentMaybeReplaced() {
    if (Editor && Editor->document() != Counted) {
        Counted = Editor->document();
        TextEdited();
    }
}

void EditorSearch::Private::TextEdited() {
    RunAgain();
    ForgetCount();
}

void EditorSearch::Private::ForgetCount() {
    Counter.Cancel();
    Count = {-1, 0};
    CountNow.reset();
}

void EditorSearch::Private::StartCount() {
    CountNow = Counter.Start(
        [this]() -> const std::string& { return Bytes.Text(); }, SearchMatcher(), Bytes.SelStart(),
        [this](TMatchCount count) {
            Count = count;
            ShowResult(Wrapped ? TSearchResult::Wrapped : TSearchResult::Found, count.Index, count.Total);
            Q_EMIT Q->counted(count.Index, count.Total);
        });
    if (CountNow)
        Count = *CountNow;
}

QTextCursor EditorSearch::Private::SelectionStart() const {
    QTextCursor cursor = Editor->textCursor();
    cursor.setPosition(cursor.selectionStart());
    return cursor;
}

// The open dialog moves off the occurrence it would cover, the least
// distance, above or below it and on the screen; elsewhere it stays
// where it is, where the user may have put it.
void EditorSearch::Private::KeepMatchInSight() {
    QWidget* dialog = nullptr;
    for (const TWeakRef<TForm>& form : {Controls(*Find).DialogForm, Controls(*Replace).DialogForm})
        if (form && form->Visible())
            dialog = form->Widget();
    if (!dialog)
        return;
    QTextCursor end = Editor->textCursor();
    end.setPosition(end.selectionEnd());
    const QRect local = Editor->cursorRect(SelectionStart()).united(Editor->cursorRect(end));
    const QRect match(Editor->viewport()->mapToGlobal(local.topLeft()), local.size());
    const QRect frame = dialog->frameGeometry();
    if (!frame.intersects(match))
        return;
    const QScreen* screen = dialog->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const int above = match.top() - frame.height(); // the frame's top, its bottom just over the match
    const int below = match.bottom() + 1;
    const auto fits = [&](int top) {
        return available.isNull() ||
               (top >= available.top() && top + frame.height() - 1 <= available.bottom());
    };
    int top = 0;
    if (fits(above) && (!fits(below) || frame.top() - above <= below - frame.top()))
        top = above;
    else if (fits(below))
        top = below;
    else
        return; // no room either side: left where it is
    dialog->move(dialog->pos() + QPoint(0, top - frame.top()));
}

// Signals what the search found, as the last thing the call does.
bool EditorSearch::Private::Report() {
    EditorSearch* q = Q;
    const int line = FoundLine;
    const int column = FoundColumn;
    const bool wrapped = Wrapped;
    const std::optional<TMatchCount> count = CountNow;
    const QPointer<EditorSearch> alive = q;
    switch (Result) {
    case TResult::Found:
        ShowResult(wrapped ? TSearchResult::Wrapped : TSearchResult::Found, count ? count->Index : 0,
                   count ? count->Total : 0);
        Q_EMIT q->found(line, column);
        if (wrapped && alive)
            Q_EMIT q->wrapped();
        if (count && alive)
            Q_EMIT q->counted(count->Index, count->Total);
        return true;
    case TResult::NotFound:
        ShowResult(TSearchResult::NotFound);
        Q_EMIT q->notFound();
        return false;
    case TResult::None:
        break;
    }
    return false;
}

bool EditorSearch::Private::RefuseTooLarge() {
    Bytes.Flush();
    ShowResult(TSearchResult::TooLarge);
    Q_EMIT Q->textTooLarge();
    return false;
}

void EditorSearch::Private::ShowResult(TSearchResult result, int32_t index, int32_t total) {
    if (!HasDialogs())
        return;
    Find->ShowResult(result, index, total);
    Replace->ShowResult(result, index, total);
}

} // namespace sd
