#include "editor/EditorSearch.h"

#include "components/FindDialog.h"
#include "components/ReplaceDialog.h"
#include "editor/EditorCodec_p.h"
#include "editor/PlainTextBytes_p.h"
#include "editor/SearchDriver.h"
#include "platform/Component.h"
#include "platform/Form.h"
#include "platform/Strings.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

namespace sd {

namespace {

std::string ToBytes(const QString& text) {
    return EditorEncode(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                            static_cast<size_t>(text.size())));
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

std::vector<std::string> ToBytesList(const QStringList& list) {
    std::vector<std::string> bytes;
    bytes.reserve(static_cast<size_t>(list.size()));
    for (const QString& text : list)
        bytes.push_back(ToBytes(text));
    return bytes;
}

enum class TResult { None, Found, NotFound };

} // namespace

struct EditorSearch::Private {
    EditorSearch* Q;
    QPointer<QPlainTextEdit> Editor;
    TPlainTextBytes Bytes;
    TSearchDriver Driver{Bytes};
    // Owns both dialogs; goes before Bytes and Driver, which the dialogs'
    // handlers use.
    TComponent Root{nullptr};
    TFindDialogBox* Find = new TFindDialogBox(&Root);
    TReplaceDialogBox* Replace = new TReplaceDialogBox(&Root);
    // The dialog whose find history is the newest.
    bool ReplaceUsedLast = false;
    bool Placed = false;
    TResult Result = TResult::None;

    Private(EditorSearch* q, QPlainTextEdit* editor) : Q(q), Editor(editor), Bytes(editor) {
        // Their windows belong to the editor's window: above it, gone with it.
        Find->DialogForm->SetOwnerWidget(editor);
        Replace->DialogForm->SetOwnerWidget(editor);
        Find->SetFindItemIndex(-1);
        Replace->SetFindItemIndex(-1);
        Replace->SetReplaceItemIndex(-1);
        BindDriver();
        BindFindDialog();
        BindReplaceDialog();
    }

    void BindDriver() {
        Driver.OnSearchStart = [this] { Result = TResult::None; };
        Driver.OnFound = [this](int32_t line, int32_t) {
            Result = TResult::Found;
            Q_EMIT Q->found(line, Bytes.Cp932Column());
        };
        Driver.OnNotFound = [this] {
            Result = TResult::NotFound;
            Q_EMIT Q->notFound();
        };
        Driver.OnPickFindText = [this](const std::string& picked) { KeepWholeCharacters(picked); };
    }

    void BindFindDialog() {
        Find->OnShow = [this](TObject*) {
            Replace->Close();
            TakeHistory(*Find->FindItems, *Replace->FindItems, false);
            Driver.PickFindText();
            Find->SetFindText(Driver.SearchString);
            Place(*Find->DialogForm);
        };
        Find->OnFind = [this](TObject*) { Search(Find->Direction()); };
        Find->OnChangeFindText = [this](TObject*) { Driver.SearchString = AsEditorBytes(Find->FindText()); };
        Find->OnChangeDirection = [this](TObject*) { Driver.SetRestartPoint(); };
        Find->OnChangeDivision = [this](TObject*) {
            if (Replace->Division() != Find->Division())
                Replace->SetDivision(Find->Division());
            Driver.SetRestartPoint();
        };
    }

    void BindReplaceDialog() {
        Replace->OnShow = [this](TObject*) {
            Find->Close();
            TakeHistory(*Replace->FindItems, *Find->FindItems, true);
            Driver.PickFindText();
            Replace->SetFindText(Driver.SearchString);
            if (Replace->ReplaceText().empty())
                Replace->SetReplaceText(Driver.SearchString);
            Place(*Replace->DialogForm);
        };
        Replace->OnFind = [this](TObject*) { Search(Replace->Direction()); };
        Replace->OnReplaceFind = [this](TObject*) { Q->replaceAndFindNext(); };
        Replace->OnReplaceAll = [this](TObject*) { Q->replaceAll(); };
        Replace->OnChangeFindText = [this](TObject*) {
            Driver.SearchString = AsEditorBytes(Replace->FindText());
        };
        Replace->OnChangeDirection = [this](TObject*) { Driver.SetRestartPoint(); };
        Replace->OnChangeDivision = [this](TObject*) {
            if (Find->Division() != Replace->Division())
                Find->SetDivision(Replace->Division());
            Driver.SetRestartPoint();
        };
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
        Result = TResult::None;
        Driver.SearchText(down, Find->Division());
        return Result == TResult::Found;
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
    d->Find->Execute();
}

void EditorSearch::showReplaceDialog() {
    d->Replace->Execute();
}

QString EditorSearch::findText() const {
    return ToQString(d->Driver.SearchString);
}

void EditorSearch::setFindText(const QString& text) {
    const std::string bytes = ToBytes(text);
    if (bytes == d->Driver.SearchString)
        return;
    d->Driver.SearchString = bytes;
    d->Find->SetFindText(bytes);
    d->Replace->SetFindText(bytes);
    d->Driver.SetRestartPoint();
}

QString EditorSearch::replaceText() const {
    return ToQString(d->Replace->ReplaceText());
}

void EditorSearch::setReplaceText(const QString& text) {
    d->Replace->SetReplaceText(ToBytes(text));
}

bool EditorSearch::matchCase() const {
    return d->Find->Division();
}

void EditorSearch::setMatchCase(bool on) {
    // The dialog's change event keeps the other dialog in step and restarts.
    if (on != matchCase())
        d->Find->SetDivision(on);
}

QStringList EditorSearch::findHistory() const {
    const TStrings& items = d->ReplaceUsedLast ? *d->Replace->FindItems : *d->Find->FindItems;
    QStringList list;
    for (const std::string& entry : items.Items())
        list.append(ToQString(entry));
    return list;
}

void EditorSearch::setFindHistory(const QStringList& history) {
    // As the test program loads its history file, the replace dialog's
    // replacement list starts from the same entries.
    const std::vector<std::string> entries = ToBytesList(history);
    d->Find->FindItems->Assign(entries);
    d->Replace->FindItems->Assign(entries);
    d->Replace->ReplaceItems->Assign(entries);
}

bool EditorSearch::findNext() {
    return d->Search(true);
}

bool EditorSearch::findPrevious() {
    return d->Search(false);
}

bool EditorSearch::replaceAndFindNext() {
    const bool down = d->Replace->Direction();
    // A read-only editor is searched, not changed.
    if (!d->Editor->isReadOnly()) {
        const std::string pattern = AsEditorBytes(d->Replace->FindText());
        const std::string replacement = AsEditorBytes(d->Replace->ReplaceText());
        const bool replaced = d->Driver.ReplaceSelected(pattern, replacement, matchCase());
        // Going up, the search goes on from the start of the inserted text.
        if (replaced && !down)
            d->Bytes.SetSelStart(d->Bytes.SelStart() - static_cast<int32_t>(replacement.size()));
    }
    return d->Search(down);
}

int EditorSearch::replaceAll() {
    const int32_t count =
        d->Editor->isReadOnly()
            ? 0
            : d->Driver.ReplaceAllText(AsEditorBytes(d->Replace->FindText()),
                                       AsEditorBytes(d->Replace->ReplaceText()), matchCase());
    Q_EMIT replaced(count);
    return count;
}

} // namespace sd
