// TDialogBinder: what the find and the replace dialog do to an editor
// through a search driver, written once for the test program's main window
// and for the Qt binding. The owner hears the dialogs' events and calls the
// binder from each: Shown from OnShow, FindTextChanged from
// OnChangeFindText, and so on. OnFind needs no binder: the owner searches
// with the dialog's Direction and Division.
//
// Where the two owners differ, a rule or a hook says how; left at their
// defaults, the binder does what the main window does. It serves any
// editor that implements TSearchEditor, with the dialogs of the components
// library; EditorSearch is this binder on a QPlainTextEdit.
#pragma once

#include "driver/Matcher.h"
#include "editor/editor_export.h"
#include "platform/Events.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sd {

class TFindDialogBox;
class TReplaceDialogBox;
class TSearchDriver;
class TSearchEditor;
class TStrings;

// The binding's rules, each off for the main window.
struct TDialogBinderRules {
    // A new find text, typed into a dialog or picked when one opens,
    // restarts the search, as a change of direction or case option does.
    bool NewFindTextRestarts = false;
    // The replace box keeps its text: opening the dialog fills it from the
    // find text only while it is empty.
    bool KeepReplaceText = false;
    // The two dialogs show one find history: a change to either list, by
    // the user or the program, is made to the other at once (the owner
    // tells the binder of each through FindItemsChanged).
    bool ShareFindHistory = false;
    // The two dialogs show one case option: a change in one sets the other.
    bool ShareMatchCase = false;
    // Replacing looks for the search string, what the searches look for,
    // rather than for the replace dialog's own find text.
    bool ReplaceSearchString = false;
};

class SD_EDITOR_EXPORT TDialogBinder {
public:
    TDialogBinder(TSearchDriver& driver, TSearchEditor& editor, TFindDialogBox& find,
                  TReplaceDialogBox& replace, const TDialogBinderRules& rules = {});

    // A dialog opens: the other one closes, the find text is picked from the
    // editor's selection or the word at the caret, the dialog's boxes take it
    // and the dialog goes to its place.
    void Shown(TFindDialogBox& dialog);
    void Shown(TReplaceDialogBox& dialog);
    // The user typed or picked a dialog's find text: it becomes the search
    // string.
    void FindTextChanged(const std::string& dialogText);
    // Takes the owner's own new find text, already in the editor's form.
    void TakeFindText(const std::string& text);
    // A dialog's case option became matchCase: the search restarts, and
    // under ShareMatchCase the other dialog takes the option too.
    void DivisionChanged(bool matchCase);
    // Points the next search, in either direction, at the selection's start:
    // what a change of direction does.
    void Restart();
    // Replaces the occurrence at the selection start, if there is one, with
    // the replace dialog's text; the owner searches next, in the dialog's
    // direction. False when the editor refused the change.
    bool ReplaceAtSelection();
    // Replaces every occurrence; the count, or none when the editor refused
    // the change.
    std::optional<int32_t> ReplaceAll();
    // A dialog's find history changed: under ShareFindHistory the other
    // dialog's list becomes the same. Its own change comes back here and
    // finds both alike.
    void FindItemsChanged(const TStrings& changed);
    // What ReplaceAll looks for and puts in its place, in the editor's form.
    std::string Pattern() const;
    std::string Replacement() const;
    // What the replacements look for and put in place: Pattern, the
    // replace dialog's case option and Replacement.
    std::shared_ptr<const TMatcher> ReplaceMatcher() const;
    // A matcher of the kind that the searches use.
    static std::shared_ptr<const TMatcher> MakeMatcher(const std::string& pattern, TSearchFlags flags,
                                                       const std::string& replacement = {});
    // The kind that MakeMatcher makes, for every binder and binding: the
    // pattern's bytes (TLiteralMatcher) unless a program sets its own.
    using TMatcherKind = std::function<std::shared_ptr<const TMatcher>(
        const std::string& pattern, TSearchFlags flags, const std::string& replacement)>;
    static TMatcherKind& MatcherKind();

    // ---- Hooks: what the owner adds, each optional.

    // Whether the editor's text can be worked on: the binding's editor may
    // be gone, or its text too large to search; the main window's always can.
    enum class TTextState { Usable, TooLarge, Gone };
    std::function<TTextState()> TextState;
    // A dialog's find text and replacement as the editor holds text.
    std::function<std::string(const std::string&)> FindTextForEditor;
    std::function<std::string(const std::string&)> ReplacementForEditor;
    // Where a dialog goes when it opens; none keeps it where it is. Without
    // the hook, its top-left corner goes to the screen's centre every time.
    std::function<std::optional<TPoint>()> DialogPosition;
    // Whether the editor refused the change just made (a text too large);
    // asked once after each change.
    std::function<bool()> ChangeRefused;
    // A dialog's find text became the search string.
    std::function<void(const std::string& searchString)> OnFindTextTaken;

private:
    template <typename TDialog, typename TOther> void Open(TDialog& dialog, TOther& other);
    void PickFindText();
    TTextState State() const;
    bool Refused() const;

    TSearchDriver& FDriver;
    TSearchEditor& FEditor;
    TFindDialogBox& FFind;
    TReplaceDialogBox& FReplace;
    TDialogBinderRules FRules;
};

} // namespace sd
