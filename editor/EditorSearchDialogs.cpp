#include "editor/EditorSearch_p.h"

#include "components/DialogControls_p.h"
#include "editor/BindingText_p.h"
#include "platform/ComboBox.h"
#include "platform/Strings.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <utility>

namespace sd {

namespace {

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

EditorSearch::Private::~Private() {
    Handlers->BindingGone = true;
    if (Handlers->Running > 0) {
        DeleteLater(Controls(*Find).DialogForm);
        DeleteLater(Controls(*Replace).DialogForm);
        QMetaObject::invokeMethod(
            qApp, [root = std::shared_ptr<TComponent>(std::move(Root))] {}, Qt::QueuedConnection);
    }
}

void EditorSearch::Private::BindBinder() {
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

// The windows go with the editor; what they held stays here. Inside a
// dialog's event they go once it is over.
void EditorSearch::Private::EditorGone() {
    if (!HasDialogs())
        return;
    ForgetCount();
    if (Handlers->Running > 0) {
        DeleteLater(Controls(*Find).DialogForm);
        DeleteLater(Controls(*Replace).DialogForm);
    }
}

// The replace field changed: typed, picked, left by Delete or Clear, or
// set by the program's own SetReplaceText, which tells nothing else.
void EditorSearch::Private::ReplaceTextChanged() {
    if (!HasDialogs())
        return;
    State.ReplaceText = Replace->ReplaceText();
    NotifyLater();
}

// A dialog's find history changed: the other dialog shows the same list
// at once, and the state takes it. Told once the change is over.
template <typename TDialog> void EditorSearch::Private::FindItemsChanged(TDialog& dialog) {
    TStrings* items = dialog.FindItems();
    if (!HasDialogs() || !items)
        return; // a window on its way out
    Binder.FindItemsChanged(*items);
    State.FindHistory = items->Items();
    NotifyLater();
}

void EditorSearch::Private::ReplaceItemsChanged() {
    if (!HasDialogs())
        return;
    State.ReplaceHistory = Replace->ReplaceItems()->Items();
    NotifyLater();
}

// A history entry holds no line break: the dialog that just added a
// find text with one to its list shows the entry. It goes on showing
// the find text, which stays whole.
template <typename TDialog> void EditorSearch::Private::ShowFindText(TDialog& dialog) {
    if (AsEditorBytes(dialog.FindText()) != Driver.SearchString())
        dialog.SetFindText(Driver.SearchString());
}

// Sends the signal of each property that reads otherwise than when its
// signal last went out, so that a change sends one signal whichever way
// it came. False when a slot deleted the binding: nothing of it is left
// to touch.
bool EditorSearch::Private::Notify() {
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
void EditorSearch::Private::NotifyLater() {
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
template <typename TDialog> void EditorSearch::Private::TakeFieldLeftByList(TDialog& dialog) {
    if (Ready() && Controls(dialog).DialogForm->Visible() &&
        AsEditorBytes(dialog.FindText()) != Driver.SearchString())
        Binder.FindTextChanged(dialog.FindText());
}

// The list's own TStrings is whole by the time its combo box's model
// hears of a change, whichever row the model is at.
template <typename TTake> void EditorSearch::Private::WatchList(TComboBox* combo, TTake take) {
    QAbstractItemModel* model = static_cast<QComboBox*>(combo->Widget())->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, Q, take);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, Q, take);
    QObject::connect(model, &QAbstractItemModel::rowsMoved, Q, take);
    QObject::connect(model, &QAbstractItemModel::modelReset, Q, take);
    QObject::connect(model, &QAbstractItemModel::dataChanged, Q, take);
}

// A picked string that the byte limit cut inside a stand-in loses the
// partial stand-in, as the driver drops half a double-byte character.
void EditorSearch::Private::KeepWholeCharacters(const std::string& picked) {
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
std::optional<TPoint> EditorSearch::Private::FirstPlace() {
    if (Placed || !Editor)
        return std::nullopt;
    Placed = true;
    const QPoint centre = Editor->window()->frameGeometry().center();
    return TPoint{centre.x(), centre.y()};
}

bool EditorSearch::Private::HasDialogs() const {
    return Controls(*Find).DialogForm && Controls(*Replace).DialogForm;
}

void EditorSearch::Private::WatchLists() {
    WatchList(Controls(*Find).FindCombo, [this] { FindItemsChanged(*Find); });
    WatchList(Controls(*Replace).FindCombo, [this] { FindItemsChanged(*Replace); });
    WatchList(Controls(*Replace).ReplaceCombo, [this] { ReplaceItemsChanged(); });
    QObject::connect(static_cast<QLineEdit*>(Controls(*Replace).ReplaceCombo->EditWidget()),
                     &QLineEdit::textChanged, Q, [this] { ReplaceTextChanged(); });
}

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

} // namespace sd
