// EditorSearch's insides: one search state, the driver on the editor's
// bytes, the dialogs and what their events do. EditorSearch.cpp is the
// binding's face (its properties and slots); EditorSearchSteps.cpp the
// searching, counting and reporting; EditorSearchDialogs.cpp the dialogs and
// the signals that tell the state. Internal to the binding.
#pragma once

#include "editor/EditorSearch.h"

#include "components/FindDialog.h"
#include "components/ReplaceDialog.h"
#include "components/Translations.h"
#include "driver/SearchDriver.h"
#include "editor/DialogBinder.h"
#include "editor/MatchCounter_p.h"
#include "editor/MatchHighlighter_p.h"
#include "editor/PlainTextBytes_p.h"
#include "platform/Component.h"
#include "platform/Form.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sd {

class TComboBox;
class TReplaceAllRun;

enum class TResult { None, Found, NotFound };

// Shared by the binding and its dialogs, which may run on after a slot
// deleted the binding.
struct THandlerState {
    // Dialog events on the stack: the dialogs stay until they are over.
    int Running = 0;
    bool BindingGone = false;
};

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

    ~Private();

    void BindDriver();

    void BindBinder();

    // Whether the dialogs' windows, and so their controls, are still there.
    bool HasDialogs() const;
    // Whether there is an editor to work on, with its dialogs.
    bool Ready() const { return Editor && HasDialogs(); }

    // The windows go with the editor; what they held stays here. Inside a
    // dialog's event they go once it is over.
    void EditorGone();

    bool MatchCase() const { return State.Options.Has(TSearchFlag::MatchCase); }
    // What the searches look for: the search string with the options.
    std::shared_ptr<const TMatcher> SearchMatcher() const {
        return TDialogBinder::MakeMatcher(Driver.SearchString(), State.Options);
    }

    // The replace field changed: typed, picked, left by Delete or Clear, or
    // set by the program's own SetReplaceText, which tells nothing else.
    void ReplaceTextChanged();

    // A dialog's find history changed: the other dialog shows the same list
    // at once, and the state takes it. Told once the change is over.
    template <typename TDialog> void FindItemsChanged(TDialog& dialog);

    void ReplaceItemsChanged();

    // A history entry holds no line break: the dialog that just added a
    // find text with one to its list shows the entry. It goes on showing
    // the find text, which stays whole.
    template <typename TDialog> void ShowFindText(TDialog& dialog);

    // Sends the signal of each property that reads otherwise than when its
    // signal last went out, so that a change sends one signal whichever way
    // it came. False when a slot deleted the binding: nothing of it is left
    // to touch.
    bool Notify();

    // A list that changed with no dialog event (Delete, Clear, Enter in the
    // replace box, a program's own change to FindItems()) is told once the
    // change is over: one change may move several rows, and reach the other
    // dialog's list too.
    void NotifyLater();

    // Delete and Clear leave the find field showing another entry, or
    // empty, with no event: what an open dialog's field shows is the find
    // text, as if typed.
    template <typename TDialog> void TakeFieldLeftByList(TDialog& dialog);

    // The list's own TStrings is whole by the time its combo box's model
    // hears of a change, whichever row the model is at.
    template <typename TTake> void WatchList(TComboBox* combo, TTake take);

    // A picked string that the byte limit cut inside a stand-in loses the
    // partial stand-in, as the driver drops half a double-byte character.
    void KeepWholeCharacters(const std::string& picked);

    // The first time a dialog opens, its top-left corner goes to the centre
    // of the editor's window; after that it stays where the user put it.
    std::optional<TPoint> FirstPlace();

    bool Search(bool down);

    // The driver runs a search that found nothing again.
    void RunAgain();

    // An edit may have made an occurrence, and changes the count. The
    // editor may have been given another document since the last search,
    // which counts as an edit.
    void WatchDocument();

    // A count of the document before, running or waiting, is no count of
    // this one.
    void DocumentMaybeReplaced();

    void TextEdited();

    void ForgetCount();

    void StartCount();

    QTextCursor SelectionStart() const;

    // The open dialog moves off the occurrence it would cover, the least
    // distance, above or below it and on the screen; elsewhere it stays
    // where it is, where the user may have put it.
    void KeepMatchInSight();

    // Signals what the search found, as the last thing the call does.
    bool Report();

    bool RefuseTooLarge();
    // The dialogs' lists, heard as their combo boxes' models change.
    void WatchLists();
    // Both dialogs' result lines say it.
    void ShowResult(TSearchResult result, int32_t index = 0, int32_t total = 0);
};

} // namespace sd
