#include "editor/EditorSearch.h"

#include "components/DialogControls_p.h"
#include "components/FindDialog.h"
#include "components/ReplaceDialog.h"
#include "components/Translations.h"
#include "editor/DialogBinder_p.h"
#include "editor/EditorCodec_p.h"
#include "editor/MatchCounter_p.h"
#include "editor/MatchHighlighter_p.h"
#include "editor/PlainTextBytes_p.h"
#include "editor/ReplaceAllRun_p.h"
#include "editor/SearchDriver.h"
#include "platform/ComboBox.h"
#include "platform/Component.h"
#include "platform/Form.h"
#include "platform/Strings.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sd {

namespace {

// A program's text as the editor holds it: CR LF, as a line break comes from
// elsewhere, is the editor's one break.
std::string ToBytes(const QString& text) {
    QString editorText = text;
    editorText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return EditorEncode(View(editorText));
}

QString ToQString(const std::string& bytes) {
    const std::u16string text = EditorDecode(bytes);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// A dialog's text in the form the editor's text has. The dialogs hold bytes
// of the code page that may have come from the user's typing or from the
// binding; read as the binding reads bytes and written back, a stray byte
// that would look like part of a stand-in becomes a character of its own.
std::string AsEditorBytes(const std::string& dialogBytes) {
    return EditorEncode(EditorDecode(dialogBytes));
}

// A replacement as the editor will hold it: Qt makes a CR, alone or before
// a line feed, one line break, so the bytes that the search goes on from say
// so too.
std::string AsReplacement(const std::string& dialogBytes) {
    std::u16string text = EditorDecode(dialogBytes);
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r')
            out += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != u'\n')
            out += u'\n';
    }
    return EditorEncode(out);
}

// A program's list as the dialogs' lists hold it, by their own rule for an
// entry (no line break), so that the state reads the same with or without
// the dialogs' windows.
std::vector<std::string> ToBytesList(const QStringList& list) {
    std::vector<std::string> bytes;
    bytes.reserve(static_cast<size_t>(list.size()));
    for (const QString& text : list)
        bytes.push_back(ToBytes(text));
    TStrings entries;
    entries.Assign(std::move(bytes));
    return entries.Items();
}

QStringList ToQStringList(const std::vector<std::string>& list) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(list.size()));
    for (const std::string& entry : list)
        texts.append(ToQString(entry));
    return texts;
}

enum class TResult { None, Found, NotFound };

// Shared by the binding and its dialogs, which may run on after a slot
// deleted the binding.
struct THandlerState {
    // Dialog events on the stack: the dialogs stay until they are over.
    int Running = 0;
    bool BindingGone = false;
};

// Counts a dialog event as running for as long as it is handled.
class TRunningEvent {
public:
    explicit TRunningEvent(std::shared_ptr<THandlerState> state) : FState(std::move(state)) {
        ++FState->Running;
    }
    ~TRunningEvent() { --FState->Running; }
    TRunningEvent(const TRunningEvent&) = delete;
    TRunningEvent& operator=(const TRunningEvent&) = delete;

private:
    std::shared_ptr<THandlerState> FState;
};

// The binding's dialogs act as one: they show one find text, which the
// searches and the replacing look for and which restarts the search when it
// changes, one history and one case option; the replace box keeps its text.
constexpr TDialogBinderRules BindingRules{.NewFindTextRestarts = true,
                                          .KeepReplaceText = true,
                                          .ShareFindHistory = true,
                                          .ShareMatchCase = true,
                                          .ReplaceSearchString = true};

// Deletes the dialogs' windows once the event being handled is over.
void DeleteLater(TWeakRef<TForm> form) {
    if (form) {
        form->Hide();
        form->SetOwnerWidget(nullptr); // not deleted now with the editor
        QMetaObject::invokeMethod(
            qApp, [form] { delete form.Get(); }, Qt::QueuedConnection);
    }
}

} // namespace

// A slot of the binding's signals may delete the editor, and the binding
// with it: every signal is the last thing a call does, after it reads
// nothing of the binding. When that happens inside a dialog's event (its
// button, Enter in its field), the dialogs stay until the event is over.
// Hidden, with the dialogs nested in it, from the library's exports.
struct SD_EDITOR_NO_EXPORT EditorSearch::Private {
    template <typename TDialog> class TBindingDialog;
    class TBindingReplaceDialog;

    // First: the dialogs open in the application's language.
    bool Translated = InstallDialogTranslations();
    EditorSearch* Q;
    QPointer<QPlainTextEdit> Editor;
    TPlainTextBytes Bytes;
    TSearchDriver Driver{Bytes};
    std::shared_ptr<THandlerState> Handlers = std::make_shared<THandlerState>();
    // Owns both dialogs; goes before Bytes and Driver, which the dialogs'
    // events use.
    std::unique_ptr<TComponent> Root = std::make_unique<TComponent>(nullptr);
    TFindDialogBox* Find;
    TReplaceDialogBox* Replace;
    // What the dialogs' events do, by BindingRules.
    TDialogBinder Binder;
    // The marks of highlightAll.
    TMatchHighlighter Highlighter{Editor, [this] { return SearchMatcher(); }};
    // The one search state, which both dialogs show: the find text is the
    // driver's search string, the rest is here. A change in a dialog, by the
    // user or by the program through the dialog's own properties, is taken
    // in at once; a change through the binding goes to both dialogs. It
    // outlives the dialogs' windows, which go with the editor.
    struct TState {
        std::string ReplaceText;
        TSearchFlags Options;
        std::vector<std::string> FindHistory;
        std::vector<std::string> ReplaceHistory;
    } State;
    // The replaceAll that is running, and whether a long one shows its dialog.
    TReplaceAllRun* ReplaceAllRunning = nullptr;
    bool ShowProgress = true;
    // The state as its signals last told it: a change that passes through
    // several steps (a list's row moved, the other dialog kept in step) is
    // told once, and one that ends where it began not at all.
    struct TTold : TState {
        std::string FindText;
    } Told;
    bool NotifyQueued = false;
    bool Placed = false;
    // What the search that runs found, reported once it is over.
    TResult Result = TResult::None;
    int FoundLine = 0;
    int FoundColumn = 0;
    bool WrapAround = true;
    // The search that runs went on from the other end.
    bool Wrapped = false;
    // What matchCount() and matchIndex() read; Total -1 while unknown.
    TMatchCount Count{-1, 0};
    // The count of the search that runs, when it was made at once.
    std::optional<TMatchCount> CountNow;
    // The document whose edits restart the search and drop the count.
    QPointer<QTextDocument> Watched;
    QMetaObject::Connection WatchedChange;
    // The editor's document as last seen by DocumentMaybeReplaced.
    QPointer<QTextDocument> Counted = Editor ? Editor->document() : nullptr;
    // Last: its late counts read Bytes.
    TMatchCounter Counter;

    Private(EditorSearch* q, QPlainTextEdit* editor);

    ~Private() {
        Handlers->BindingGone = true;
        if (Handlers->Running > 0) {
            DeleteLater(Controls(*Find).DialogForm);
            DeleteLater(Controls(*Replace).DialogForm);
            QMetaObject::invokeMethod(
                qApp, [root = std::shared_ptr<TComponent>(std::move(Root))] {}, Qt::QueuedConnection);
        }
    }

    void BindDriver() {
        Driver.OnSearchStart = [this] { Result = TResult::None; };
        Driver.OnFound = [this](int32_t line, int32_t) {
            Result = TResult::Found;
            FoundLine = line;
        };
        Driver.OnNotFound = [this] { Result = TResult::NotFound; };
        Driver.OnPickFindText = [this](const std::string& picked) { KeepWholeCharacters(picked); };
    }

    void BindBinder() {
        Binder.TextState = [this] {
            using enum TDialogBinder::TTextState;
            return !Editor ? Gone : Bytes.TooLarge() ? TooLarge : Usable;
        };
        Binder.FindTextForEditor = AsEditorBytes;
        Binder.ReplacementForEditor = AsReplacement;
        Binder.DialogPosition = [this] { return FirstPlace(); };
        Binder.ChangeRefused = [this] {
            const bool refused = Bytes.ChangeRefused();
            Bytes.ClearChangeRefused();
            return refused;
        };
    }

    // Whether the dialogs' windows, and so their controls, are still there.
    bool HasDialogs() const { return Controls(*Find).DialogForm && Controls(*Replace).DialogForm; }
    // Whether there is an editor to work on, with its dialogs.
    bool Ready() const { return Editor && HasDialogs(); }

    // The windows go with the editor; what they held stays here. Inside a
    // dialog's event they go once it is over.
    void EditorGone() {
        if (!HasDialogs())
            return;
        ForgetCount();
        if (Handlers->Running > 0) {
            DeleteLater(Controls(*Find).DialogForm);
            DeleteLater(Controls(*Replace).DialogForm);
        }
    }

    bool MatchCase() const { return State.Options.Has(TSearchFlag::MatchCase); }
    // What the searches look for: the search string with the options.
    std::shared_ptr<const TMatcher> SearchMatcher() const {
        return TDialogBinder::MakeMatcher(Driver.SearchString(), State.Options);
    }

    // The replace field changed: typed, picked, left by Delete or Clear, or
    // set by the program's own SetReplaceText, which tells nothing else.
    void ReplaceTextChanged() {
        if (!HasDialogs())
            return;
        State.ReplaceText = Replace->ReplaceText();
        NotifyLater();
    }

    // A dialog's find history changed: the other dialog shows the same list
    // at once, and the state takes it. Told once the change is over.
    template <typename TDialog> void FindItemsChanged(TDialog& dialog) {
        TStrings* items = dialog.FindItems();
        if (!HasDialogs() || !items)
            return; // a window on its way out
        Binder.FindItemsChanged(*items);
        State.FindHistory = items->Items();
        NotifyLater();
    }

    void ReplaceItemsChanged() {
        if (!HasDialogs())
            return;
        State.ReplaceHistory = Replace->ReplaceItems()->Items();
        NotifyLater();
    }

    // A history entry holds no line break: the dialog that just added a
    // find text with one to its list shows the entry. It goes on showing
    // the find text, which stays whole.
    template <typename TDialog> void ShowFindText(TDialog& dialog) {
        if (AsEditorBytes(dialog.FindText()) != Driver.SearchString())
            dialog.SetFindText(Driver.SearchString());
    }

    // Sends the signal of each property that reads otherwise than when its
    // signal last went out, so that a change sends one signal whichever way
    // it came. False when a slot deleted the binding: nothing of it is left
    // to touch.
    bool Notify() {
        const QPointer<EditorSearch> alive = Q;
        EditorSearch* q = Q;
        const auto send = [q, &alive](auto& told, const auto& now, auto signal, auto shown) {
            if (now == told)
                return true;
            told = now;
            Q_EMIT(q->*signal)(shown(told));
            return !alive.isNull();
        };
        // Each option by its own signal.
        const auto sendOption = [&](TSearchFlag flag, auto signal) {
            const bool now = State.Options.Has(flag);
            if (Told.Options.Has(flag) == now)
                return true;
            Told.Options = Told.Options.With(flag, now);
            Q_EMIT(q->*signal)(now);
            return !alive.isNull();
        };
        return send(Told.FindText, Driver.SearchString(), &EditorSearch::findTextChanged, ToQString) &&
               send(Told.ReplaceText, State.ReplaceText, &EditorSearch::replaceTextChanged, ToQString) &&
               sendOption(TSearchFlag::MatchCase, &EditorSearch::matchCaseChanged) &&
               send(Told.FindHistory, State.FindHistory, &EditorSearch::findHistoryChanged, ToQStringList) &&
               send(Told.ReplaceHistory, State.ReplaceHistory, &EditorSearch::replaceHistoryChanged,
                    ToQStringList);
    }

    // A list that changed with no dialog event (Delete, Clear, Enter in the
    // replace box, a program's own change to FindItems()) is told once the
    // change is over: one change may move several rows, and reach the other
    // dialog's list too.
    void NotifyLater() {
        if (std::exchange(NotifyQueued, true))
            return;
        QMetaObject::invokeMethod(
            Q,
            [this] {
                NotifyQueued = false;
                TakeFieldLeftByList(*Find);
                TakeFieldLeftByList(*Replace);
                Notify();
            },
            Qt::QueuedConnection);
    }

    // Delete and Clear leave the find field showing another entry, or
    // empty, with no event: what an open dialog's field shows is the find
    // text, as if typed.
    template <typename TDialog> void TakeFieldLeftByList(TDialog& dialog) {
        if (Ready() && Controls(dialog).DialogForm->Visible() &&
            AsEditorBytes(dialog.FindText()) != Driver.SearchString())
            Binder.FindTextChanged(dialog.FindText());
    }

    // The list's own TStrings is whole by the time its combo box's model
    // hears of a change, whichever row the model is at.
    template <typename TTake> void WatchList(TComboBox* combo, TTake take) {
        QAbstractItemModel* model = static_cast<QComboBox*>(combo->Widget())->model();
        QObject::connect(model, &QAbstractItemModel::rowsInserted, Q, take);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, Q, take);
        QObject::connect(model, &QAbstractItemModel::rowsMoved, Q, take);
        QObject::connect(model, &QAbstractItemModel::modelReset, Q, take);
        QObject::connect(model, &QAbstractItemModel::dataChanged, Q, take);
    }

    // A picked string that the byte limit cut inside a stand-in loses the
    // partial stand-in, as the driver drops half a double-byte character.
    void KeepWholeCharacters(const std::string& picked) {
        const int32_t start = Bytes.SelStart();
        if (Bytes.Text().compare(static_cast<size_t>(start), picked.size(), picked) != 0)
            return; // kept from before, not picked from the text
        auto length = static_cast<int32_t>(picked.size());
        while (length > 0 && !Bytes.IsCharacterStart(start + length))
            --length;
        if (length > 0)
            Driver.SetSearchString(picked.substr(0, static_cast<size_t>(length)));
    }

    // The first time a dialog opens, its top-left corner goes to the centre
    // of the editor's window; after that it stays where the user put it.
    std::optional<TPoint> FirstPlace() {
        if (Placed || !Editor)
            return std::nullopt;
        Placed = true;
        const QPoint centre = Editor->window()->frameGeometry().center();
        return TPoint{centre.x(), centre.y()};
    }

    bool Search(bool down) {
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
    void RunAgain() {
        if (Driver.FoundPos() == -1)
            Driver.SetFoundPos(0);
    }

    // An edit may have made an occurrence, and changes the count. The
    // editor may have been given another document since the last search,
    // which counts as an edit.
    void WatchDocument() {
        QTextDocument* document = Editor->document();
        if (Watched == document)
            return;
        QObject::disconnect(WatchedChange);
        WatchedChange =
            QObject::connect(document, &QTextDocument::contentsChange, Q, [this] { TextEdited(); });
        if (Watched)
            TextEdited();
        Watched = document;
    }

    // A count of the document before, running or waiting, is no count of
    // this one.
    void DocumentMaybeReplaced() {
        if (Editor && Editor->document() != Counted) {
            Counted = Editor->document();
            TextEdited();
        }
    }

    void TextEdited() {
        RunAgain();
        ForgetCount();
    }

    void ForgetCount() {
        Counter.Cancel();
        Count = {-1, 0};
        CountNow.reset();
    }

    void StartCount() {
        CountNow = Counter.Start([this]() -> const std::string& { return Bytes.Text(); }, SearchMatcher(),
                                 Bytes.SelStart(),
                                 [this](TMatchCount count) {
                                     Count = count;
                                     Q_EMIT Q->counted(count.Index, count.Total);
                                 });
        if (CountNow)
            Count = *CountNow;
    }

    QTextCursor SelectionStart() const {
        QTextCursor cursor = Editor->textCursor();
        cursor.setPosition(cursor.selectionStart());
        return cursor;
    }

    // The open dialog moves off the occurrence it would cover, the least
    // distance, above or below it and on the screen; elsewhere it stays
    // where it is, where the user may have put it.
    void KeepMatchInSight() {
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
    bool Report() {
        EditorSearch* q = Q;
        const int line = FoundLine;
        const int column = FoundColumn;
        const bool wrapped = Wrapped;
        const std::optional<TMatchCount> count = CountNow;
        const QPointer<EditorSearch> alive = q;
        switch (Result) {
        case TResult::Found:
            Q_EMIT q->found(line, column);
            if (wrapped && alive)
                Q_EMIT q->wrapped();
            if (count && alive)
                Q_EMIT q->counted(count->Index, count->Total);
            return true;
        case TResult::NotFound:
            Q_EMIT q->notFound();
            return false;
        case TResult::None:
            break;
        }
        return false;
    }

    bool RefuseTooLarge() {
        Bytes.Flush();
        Q_EMIT Q->textTooLarge();
        return false;
    }
};

// A dialog of the binding. Each user action reaches the binding through the
// dialog's dispatcher, which then fires the program's own handler as any
// dialog does: a program that sets its own OnFind, or any other event,
// leaves the binding working.
template <typename TDialog> class EditorSearch::Private::TBindingDialog : public TDialog {
public:
    TBindingDialog(TComponent* owner, Private& binding)
        : TDialog(owner), FBinding(&binding), FHandlers(binding.Handlers) {}

protected:
    void DoShow() override {
        Heard([this](Private& b) { b.Binder.Shown(*this); }, [this] { TDialog::DoShow(); });
    }
    void DoFind() override {
        Heard(
            [this](Private& b) {
                b.ShowFindText(*this);
                b.Search(this->Direction());
            },
            [this] { TDialog::DoFind(); });
    }
    void DoChangeFindText() override {
        Heard([this](Private& b) { b.Binder.FindTextChanged(this->FindText()); },
              [this] { TDialog::DoChangeFindText(); });
    }
    void DoChangeDirection() override {
        Heard([](Private& b) { b.Binder.Restart(); }, [this] { TDialog::DoChangeDirection(); });
    }
    void DoChangeDivision() override {
        Heard(
            [this](Private& b) {
                b.State.Options = b.State.Options.With(TSearchFlag::MatchCase, this->Division());
                b.Binder.DivisionChanged(this->Division());
            },
            [this] { TDialog::DoChangeDivision(); });
    }

    // The binding's part of an event, then the program's. Either may delete
    // the binding (a slot of its signals, or the program's handler, deletes
    // the editor): the dialogs stay until the event is over, and a binding
    // that is gone has no part.
    template <typename TBindingPart, typename TProgramPart>
    void Heard(TBindingPart bindingPart, TProgramPart programPart) {
        const TRunningEvent running(FHandlers);
        // What the dialog changed before its event (an entry it added to its
        // history), then what the binding's part changed, is told first.
        if (!FHandlers->BindingGone && FBinding->Notify())
            bindingPart(*FBinding);
        if (!FHandlers->BindingGone)
            FBinding->Notify();
        programPart();
    }

private:
    Private* FBinding;
    std::shared_ptr<THandlerState> FHandlers;
};

class EditorSearch::Private::TBindingReplaceDialog final : public TBindingDialog<TReplaceDialogBox> {
public:
    using TBindingDialog::TBindingDialog;

protected:
    void DoReplaceFind() override {
        Heard([](Private& b) { b.Q->replaceAndFindNext(); }, [this] { TReplaceDialogBox::DoReplaceFind(); });
    }
    void DoReplaceAll() override {
        Heard([](Private& b) { b.Q->replaceAll(); }, [this] { TReplaceDialogBox::DoReplaceAll(); });
    }
    void DoChangeReplaceText() override {
        Heard([](Private&) {}, [this] { TReplaceDialogBox::DoChangeReplaceText(); });
    }
};

EditorSearch::Private::Private(EditorSearch* q, QPlainTextEdit* editor)
    : Q(q), Editor(editor), Bytes(editor), Find(new TBindingDialog<TFindDialogBox>(Root.get(), *this)),
      Replace(new TBindingReplaceDialog(Root.get(), *this)),
      Binder(Driver, Bytes, *Find, *Replace, BindingRules) {
    // Before the windows' own connection, which deletes them.
    if (editor) {
        QObject::connect(editor, &QObject::destroyed, q, [this] { EditorGone(); });
        // A new document comes with textChanged alone.
        QObject::connect(editor, &QPlainTextEdit::textChanged, q, [this] { DocumentMaybeReplaced(); });
    }
    // Their windows belong to the editor's window: above it, gone with it.
    Find->SetOwnerWidget(editor);
    Replace->SetOwnerWidget(editor);
    Find->SetFindItemIndex(-1);
    Replace->SetFindItemIndex(-1);
    Replace->SetReplaceItemIndex(-1);
    BindDriver();
    BindBinder();
}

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
    d->WatchList(Controls(*d->Find).FindCombo, [this] { d->FindItemsChanged(*d->Find); });
    d->WatchList(Controls(*d->Replace).FindCombo, [this] { d->FindItemsChanged(*d->Replace); });
    d->WatchList(Controls(*d->Replace).ReplaceCombo, [this] { d->ReplaceItemsChanged(); });
    QObject::connect(static_cast<QLineEdit*>(Controls(*d->Replace).ReplaceCombo->EditWidget()),
                     &QLineEdit::textChanged, this, [this] { d->ReplaceTextChanged(); });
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
        Q_EMIT replaceAllRefused();
        return 0;
    }
    if (d->Bytes.TooLarge()) {
        d->RefuseTooLarge();
        return 0;
    }
    // A read-only editor is not changed.
    if (d->Editor->isReadOnly()) {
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
        Q_EMIT replaceAllCancelled();
        return 0;
    }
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

} // namespace sd
