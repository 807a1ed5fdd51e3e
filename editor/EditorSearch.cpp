#include "editor/EditorSearch.h"

#include "components/DialogControls_p.h"
#include "components/FindDialog.h"
#include "components/ReplaceDialog.h"
#include "editor/DialogBinder_p.h"
#include "editor/EditorCodec_p.h"
#include "editor/PlainTextBytes_p.h"
#include "editor/SearchDriver.h"
#include "platform/Component.h"
#include "platform/Form.h"
#include "platform/Strings.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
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

std::vector<std::string> ToBytesList(const QStringList& list) {
    std::vector<std::string> bytes;
    bytes.reserve(static_cast<size_t>(list.size()));
    for (const QString& text : list)
        bytes.push_back(ToBytes(text));
    return bytes;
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
    // The dialogs' windows, with their controls, go with the editor; what
    // they held is kept here for a binding that outlives it.
    std::string KeptReplaceText;
    bool KeptMatchCase = true;
    std::vector<std::string> KeptHistory;
    bool Placed = false;
    // What the search that runs found, reported once it is over.
    TResult Result = TResult::None;
    int FoundLine = 0;
    int FoundColumn = 0;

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
            FoundColumn = Bytes.Column();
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
        KeptReplaceText = Replace->ReplaceText();
        KeptMatchCase = Find->Division();
        KeptHistory = Binder.FindHistory()->Items();
        if (Handlers->Running > 0) {
            DeleteLater(Controls(*Find).DialogForm);
            DeleteLater(Controls(*Replace).DialogForm);
        }
    }

    bool MatchCase() const { return HasDialogs() ? Find->Division() : KeptMatchCase; }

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
        Result = TResult::None;
        Driver.SearchText(down, MatchCase());
        Bytes.Flush();
        return Report();
    }

    // Signals what the search found, as the last thing the call does.
    bool Report() {
        EditorSearch* q = Q;
        const int line = FoundLine;
        const int column = FoundColumn;
        switch (Result) {
        case TResult::Found:
            Q_EMIT q->found(line, column);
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
        Heard([this](Private& b) { b.Search(this->Direction()); }, [this] { TDialog::DoFind(); });
    }
    void DoChangeFindText() override {
        Heard([this](Private& b) { b.Binder.FindTextChanged(this->FindText()); },
              [this] { TDialog::DoChangeFindText(); });
    }
    void DoChangeDirection() override {
        Heard([](Private& b) { b.Binder.Restart(); }, [this] { TDialog::DoChangeDirection(); });
    }
    void DoChangeDivision() override {
        Heard([this](Private& b) { b.Binder.DivisionChanged(this->Division()); },
              [this] { TDialog::DoChangeDivision(); });
    }

    // The binding's part of an event, then the program's. Either may delete
    // the binding (a slot of its signals, or the program's handler, deletes
    // the editor): the dialogs stay until the event is over, and a binding
    // that is gone has no part.
    template <typename TBindingPart, typename TProgramPart>
    void Heard(TBindingPart bindingPart, TProgramPart programPart) {
        const TRunningEvent running(FHandlers);
        if (!FHandlers->BindingGone)
            bindingPart(*FBinding);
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
};

EditorSearch::Private::Private(EditorSearch* q, QPlainTextEdit* editor)
    : Q(q), Editor(editor), Bytes(editor), Find(new TBindingDialog<TFindDialogBox>(Root.get(), *this)),
      Replace(new TBindingReplaceDialog(Root.get(), *this)),
      Binder(Driver, Bytes, *Find, *Replace, BindingRules) {
    // Before the windows' own connection, which deletes them.
    if (editor)
        QObject::connect(editor, &QObject::destroyed, q, [this] { EditorGone(); });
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
    : QObject(editor), d(std::make_unique<Private>(this, editor)) {}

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
}

void EditorSearch::showReplaceDialog() {
    if (d->Ready())
        d->Replace->Execute();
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
}

QString EditorSearch::replaceText() const {
    return ToQString(d->HasDialogs() ? d->Replace->ReplaceText() : d->KeptReplaceText);
}

void EditorSearch::setReplaceText(const QString& text) {
    if (d->HasDialogs())
        d->Replace->SetReplaceText(ToBytes(text));
    else
        d->KeptReplaceText = ToBytes(text);
}

bool EditorSearch::matchCase() const {
    return d->MatchCase();
}

void EditorSearch::setMatchCase(bool on) {
    if (!d->HasDialogs()) {
        d->KeptMatchCase = on;
        return;
    }
    // The dialog's change event keeps the other dialog in step and restarts.
    if (on != matchCase())
        d->Find->SetDivision(on);
}

QStringList EditorSearch::findHistory() const {
    QStringList list;
    for (const std::string& entry : d->HasDialogs() ? d->Binder.FindHistory()->Items() : d->KeptHistory)
        list.append(ToQString(entry));
    return list;
}

void EditorSearch::setFindHistory(const QStringList& history) {
    // As the test program loads its history file, the replace dialog's
    // replacement list starts from the same entries.
    const std::vector<std::string> entries = ToBytesList(history);
    if (!d->HasDialogs()) {
        d->KeptHistory = entries;
        return;
    }
    d->Find->FindItems()->Assign(entries);
    d->Replace->FindItems()->Assign(entries);
    d->Replace->ReplaceItems()->Assign(entries);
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
    if (d->Bytes.TooLarge()) {
        d->RefuseTooLarge();
        return 0;
    }
    // A read-only editor is not changed.
    const std::optional<int32_t> count = d->Editor->isReadOnly() ? 0 : d->Binder.ReplaceAll();
    if (!count) {
        d->RefuseTooLarge();
        return 0;
    }
    Q_EMIT replaced(*count);
    return *count;
}

} // namespace sd
