#include "editor/EditorSearch.h"

#include "components/DialogControls_p.h"
#include "components/FindDialog.h"
#include "components/ReplaceDialog.h"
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

#include <functional>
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
    return EditorEncode(std::u16string_view(reinterpret_cast<const char16_t*>(editorText.utf16()),
                                            static_cast<size_t>(editorText.size())));
}

QString ToQString(const std::string& bytes) {
    const std::u16string text = EditorDecode(bytes);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// A dialog's text in the form the editor's text has. The dialogs hold code
// page 932 bytes that may have come from the user's typing or from the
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

// Shared by the binding and its dialogs' handlers, which may run on after a
// slot deleted the binding.
struct THandlerState {
    // Handlers on the stack: the dialog's own event is still being handled.
    int Running = 0;
    bool BindingGone = false;
};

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
struct EditorSearch::Private {
    EditorSearch* Q;
    QPointer<QPlainTextEdit> Editor;
    TPlainTextBytes Bytes;
    TSearchDriver Driver{Bytes};
    std::shared_ptr<THandlerState> Handlers = std::make_shared<THandlerState>();
    // Owns both dialogs; goes before Bytes and Driver, which the dialogs'
    // handlers use.
    std::unique_ptr<TComponent> Root = std::make_unique<TComponent>(nullptr);
    TFindDialogBox* Find = new TFindDialogBox(Root.get());
    TReplaceDialogBox* Replace = new TReplaceDialogBox(Root.get());
    // The dialogs' windows, with their controls, go with the editor; what
    // they held is kept here for a binding that outlives it.
    std::string KeptReplaceText;
    bool KeptMatchCase = true;
    std::vector<std::string> KeptHistory;
    // The dialog whose find history is the newest.
    bool ReplaceUsedLast = false;
    bool Placed = false;
    // What the search that runs found, reported once it is over.
    TResult Result = TResult::None;
    int FoundLine = 0;
    int FoundColumn = 0;

    Private(EditorSearch* q, QPlainTextEdit* editor) : Q(q), Editor(editor), Bytes(editor) {
        // Before the windows' own connection, which deletes them.
        if (editor)
            QObject::connect(editor, &QObject::destroyed, q, [this] { EditorGone(); });
        // Their windows belong to the editor's window: above it, gone with it.
        Controls(*Find).DialogForm->SetOwnerWidget(editor);
        Controls(*Replace).DialogForm->SetOwnerWidget(editor);
        Find->SetFindItemIndex(-1);
        Replace->SetFindItemIndex(-1);
        Replace->SetReplaceItemIndex(-1);
        BindDriver();
        BindFindDialog();
        BindReplaceDialog();
    }

    ~Private() {
        Handlers->BindingGone = true;
        if (Handlers->Running > 0) {
            DeleteLater(Controls(*Find).DialogForm);
            DeleteLater(Controls(*Replace).DialogForm);
            QMetaObject::invokeMethod(
                qApp, [root = std::shared_ptr<TComponent>(std::move(Root))] {}, Qt::QueuedConnection);
        }
    }

    // A dialog's handler: nothing once the binding is gone.
    TNotifyEvent Handler(std::function<void()> body) {
        return [handlers = Handlers, body = std::move(body)](TObject*) {
            const std::shared_ptr<THandlerState> state = handlers;
            if (state->BindingGone)
                return;
            ++state->Running;
            body();
            --state->Running;
        };
    }

    void BindDriver() {
        Driver.OnSearchStart = [this] { Result = TResult::None; };
        Driver.OnFound = [this](int32_t line, int32_t) {
            Result = TResult::Found;
            FoundLine = line;
            FoundColumn = Bytes.Cp932Column();
        };
        Driver.OnNotFound = [this] { Result = TResult::NotFound; };
        Driver.OnPickFindText = [this](const std::string& picked) { KeepWholeCharacters(picked); };
    }

    void BindFindDialog() {
        Find->OnShow = Handler([this] {
            Replace->Close();
            TakeHistory(*Find->FindItems(), *Replace->FindItems(), false);
            PickFindText();
            Find->SetFindText(Driver.SearchString);
            Place(*Controls(*Find).DialogForm);
        });
        Find->OnFind = Handler([this] { Search(Find->Direction()); });
        Find->OnChangeFindText = Handler([this] { SetFindText(AsEditorBytes(Find->FindText())); });
        Find->OnChangeDirection = Handler([this] { Restart(); });
        Find->OnChangeDivision = Handler([this] {
            if (Replace->Division() != Find->Division())
                Replace->SetDivision(Find->Division());
            Restart();
        });
    }

    void BindReplaceDialog() {
        Replace->OnShow = Handler([this] {
            Find->Close();
            TakeHistory(*Replace->FindItems(), *Find->FindItems(), true);
            PickFindText();
            Replace->SetFindText(Driver.SearchString);
            if (Replace->ReplaceText().empty())
                Replace->SetReplaceText(Driver.SearchString);
            Place(*Controls(*Replace).DialogForm);
        });
        Replace->OnFind = Handler([this] { Search(Replace->Direction()); });
        Replace->OnReplaceFind = Handler([this] { Q->replaceAndFindNext(); });
        Replace->OnReplaceAll = Handler([this] { Q->replaceAll(); });
        Replace->OnChangeFindText = Handler([this] { SetFindText(AsEditorBytes(Replace->FindText())); });
        Replace->OnChangeDirection = Handler([this] { Restart(); });
        Replace->OnChangeDivision = Handler([this] {
            if (Find->Division() != Replace->Division())
                Find->SetDivision(Replace->Division());
            Restart();
        });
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
        KeptHistory = HistoryItems().Items();
        if (Handlers->Running > 0) {
            DeleteLater(Controls(*Find).DialogForm);
            DeleteLater(Controls(*Replace).DialogForm);
        }
    }

    const TStrings& HistoryItems() const { return ReplaceUsedLast ? *Replace->FindItems() : *Find->FindItems(); }

    bool MatchCase() const { return HasDialogs() ? Find->Division() : KeptMatchCase; }

    // The one find text, from a dialog or the program; a new one restarts.
    void SetFindText(std::string bytes) {
        if (bytes == Driver.SearchString)
            return;
        Driver.SearchString = std::move(bytes);
        Restart();
    }

    // The next search runs in either direction, from the selection's start.
    void Restart() {
        if (!Editor)
            return;
        if (Bytes.TooLarge())
            Driver.FoundPos = 0; // no offset to collapse to; searched once it is shorter
        else
            Driver.SetRestartPoint();
    }

    // A find text picked when a dialog opens restarts too, but keeps the
    // selection it came from, so that the next search goes on past it.
    void PickFindText() {
        if (!Editor || Bytes.TooLarge())
            return;
        const std::string before = Driver.SearchString;
        Driver.PickFindText();
        if (Driver.SearchString != before && Driver.FoundPos == -1)
            Driver.FoundPos = Bytes.SelStart();
    }

    // The two dialogs share one find history: the one that opens takes the
    // other's list when that one was used last.
    void TakeHistory(TStrings& mine, const TStrings& other, bool replaceOpens) {
        if (ReplaceUsedLast != replaceOpens)
            mine.Assign(other.Items());
        ReplaceUsedLast = replaceOpens;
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
            Driver.SearchString = picked.substr(0, static_cast<size_t>(length));
    }

    // The first time a dialog opens, its top-left corner goes to the centre
    // of the editor's window; after that it stays where the user put it.
    void Place(TForm& form) {
        if (Placed || !Editor)
            return;
        const QRect window = Editor->window()->frameGeometry();
        form.SetLeft(window.center().x());
        form.SetTop(window.center().y());
        Placed = true;
    }

    bool Search(bool down) {
        if (!Ready())
            return false;
        if (Bytes.TooLarge())
            return RefuseTooLarge();
        Result = TResult::None;
        Driver.SearchText(down, MatchCase());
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
        Q_EMIT Q->textTooLarge();
        return false;
    }
};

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
    return ToQString(d->Driver.SearchString);
}

void EditorSearch::setFindText(const QString& text) {
    const std::string bytes = ToBytes(text);
    if (bytes == d->Driver.SearchString)
        return;
    if (d->HasDialogs()) {
        d->Find->SetFindText(bytes);
        d->Replace->SetFindText(bytes);
    }
    d->SetFindText(bytes);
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
    for (const std::string& entry : d->HasDialogs() ? d->HistoryItems().Items() : d->KeptHistory)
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
    const bool down = d->Replace->Direction();
    // A read-only editor is searched, not changed.
    if (!d->Editor->isReadOnly()) {
        const std::string& pattern = d->Driver.SearchString;
        const std::string replacement = AsReplacement(d->Replace->ReplaceText());
        d->Bytes.ClearChangeRefused();
        const bool replaced = d->Driver.ReplaceSelected(pattern, replacement, matchCase());
        if (d->Bytes.ChangeRefused())
            return d->RefuseTooLarge();
        // Going up, the search goes on from the start of the inserted text.
        if (replaced && !down)
            d->Bytes.SetSelStart(d->Bytes.SelStart() - static_cast<int32_t>(replacement.size()));
    }
    return d->Search(down);
}

int EditorSearch::replaceAll() {
    if (!d->Ready())
        return 0;
    if (d->Bytes.TooLarge()) {
        d->RefuseTooLarge();
        return 0;
    }
    int32_t count = 0;
    if (!d->Editor->isReadOnly()) {
        d->Bytes.ClearChangeRefused();
        count = d->Driver.ReplaceAllText(d->Driver.SearchString, AsReplacement(d->Replace->ReplaceText()),
                                         matchCase());
        if (d->Bytes.ChangeRefused()) {
            d->RefuseTooLarge();
            return 0;
        }
    }
    Q_EMIT replaced(count);
    return count;
}

} // namespace sd
