/*
 * Carries what happens in the find and replace dialogs over to one search driver and its editor. A
 * find text, picked when a dialog opens or typed later, ends up as the driver's search string,
 * which the dialogs are filled from on opening. The driver's found position is the shared state:
 * at -1 it blocks a repeated search in the same direction, so new input resets it through Restart
 * or PickFindText. Replacements build a fresh matcher from the dialog's current values, and only
 * then ask the owner whether the editor refused the change.
 */
#include "editor/DialogBinder.h"

#include "components/FindDialog.h"
#include "components/ReplaceDialog.h"
#include "driver/SearchDriver.h"
#include "platform/Application.h"
#include "platform/Strings.h"

#include <type_traits>

namespace sd {

TDialogBinder::TDialogBinder(TSearchDriver& driver, TSearchEditor& editor, TFindDialogBox& find,
                             TReplaceDialogBox& replace, const TDialogBinderRules& rules)
    : FDriver(driver), FEditor(editor), FFind(find), FReplace(replace), FRules(rules) {}

void TDialogBinder::Shown(TFindDialogBox& dialog) {
    Open(dialog, FReplace);
}

void TDialogBinder::Shown(TReplaceDialogBox& dialog) {
    Open(dialog, FFind);
}

template <typename TDialog, typename TOther> void TDialogBinder::Open(TDialog& dialog, TOther& other) {
    constexpr bool replaceOpens = std::is_same_v<TDialog, TReplaceDialogBox>;
    other.Close();
    // Must come before the boxes are filled, since they show the driver's search string. If the
    // text can't be used, that is still the former one.
    PickFindText();
    dialog.SetFindText(FDriver.SearchString());
    if constexpr (replaceOpens) {
        if (!FRules.KeepReplaceText || dialog.ReplaceText().empty())
            dialog.SetReplaceText(FDriver.SearchString());
    }
    const std::optional<TPoint> place =
        DialogPosition ? DialogPosition() : TPoint{Screen->Width() / 2, Screen->Height() / 2};
    if (place)
        dialog.SetPosition(*place);
}

void TDialogBinder::PickFindText() {
    if (State() != TTextState::Usable)
        return;
    // Kept by value, because the pick may overwrite the driver's string.
    const std::string before = FDriver.SearchString();
    FDriver.PickFindText();
    // A picked find text restarts too, but keeps the selection it came
    // from, so that the next search goes on past it.
    if (FRules.NewFindTextRestarts && FDriver.SearchString() != before && FDriver.FoundPos() == -1)
        FDriver.SetFoundPos(FEditor.SelStart());
}

void TDialogBinder::FindTextChanged(const std::string& dialogText) {
    TakeFindText(FindTextForEditor ? FindTextForEditor(dialogText) : dialogText);
}

void TDialogBinder::TakeFindText(const std::string& text) {
    // Compared before the driver takes the text; afterwards the two would always be equal and
    // nothing would restart.
    const bool isNew = text != FDriver.SearchString();
    FDriver.SetSearchString(text);
    if (isNew && FRules.NewFindTextRestarts)
        Restart();
    if (OnFindTextTaken)
        OnFindTextTaken(text);
}

void TDialogBinder::DivisionChanged(bool matchCase) {
    if (FRules.ShareMatchCase) {
        // The other dialog's change comes back here and finds both alike.
        if (FFind.Division() != matchCase)
            FFind.SetDivision(matchCase);
        if (FReplace.Division() != matchCase)
            FReplace.SetDivision(matchCase);
    }
    Restart();
}

void TDialogBinder::Restart() {
    switch (State()) {
    case TTextState::Usable:
        // Also collapses the selection, so the next search begins at its start and not one byte
        // beside it.
        FDriver.SetRestartPoint();
        break;
    case TTextState::TooLarge:
        // No offset to collapse to: searched from the start once it is shorter.
        FDriver.SetFoundPos(0);
        break;
    case TTextState::Gone:
        break;
    }
}

bool TDialogBinder::ReplaceAtSelection() {
    // Read before replacing, which leaves the caret behind the new bytes. With an occurrence at 10
    // and a replacement of three bytes the caret stands at 13; going up, it is put back to 10.
    const int32_t start = FEditor.SelStart();
    // The temporary pointer keeps the matcher alive until the whole call is over.
    const bool replaced = FDriver.ReplaceSelected(*ReplaceMatcher());
    if (Refused())
        return false;
    // Going up, the search goes on from the start of the inserted text,
    // where the occurrence began.
    if (replaced && !FReplace.Direction())
        FEditor.SetSelStart(start);
    // True also when no occurrence began at the selection: it says that the change was not
    // refused, not that there was one.
    return true;
}

std::optional<int32_t> TDialogBinder::ReplaceAll() {
    const int32_t count = FDriver.ReplaceAllText(*ReplaceMatcher());
    if (Refused())
        return std::nullopt;
    // A count of 0 means that nothing matched, unlike the empty optional of a refusal.
    return count;
}

void TDialogBinder::FindItemsChanged(const TStrings& changed) {
    if (!FRules.ShareFindHistory)
        return;
    TStrings* find = FFind.FindItems();
    TStrings* replace = FReplace.FindItems();
    // Null once the windows are gone.
    if (!find || !replace)
        return;
    // The lists are told apart by address, so changed must be a dialog's own list. A copy would
    // pass for the replace dialog's and overwrite the find dialog's.
    TStrings* other = &changed == find ? replace : find;
    if (other->Items() != changed.Items())
        other->Assign(changed.Items());
}

TDialogBinder::TTextState TDialogBinder::State() const {
    return TextState ? TextState() : TTextState::Usable;
}

bool TDialogBinder::Refused() const {
    return ChangeRefused && ChangeRefused();
}

std::string TDialogBinder::Pattern() const {
    return FRules.ReplaceSearchString ? FDriver.SearchString() : FReplace.FindText();
}

std::shared_ptr<const TMatcher> TDialogBinder::ReplaceMatcher() const {
    return MakeMatcher(Pattern(), TSearchFlags().With(TSearchFlag::MatchCase, FReplace.Division()),
                       Replacement());
}

TDialogBinder::TMatcherKind& TDialogBinder::MatcherKind() {
    // Made on first use, so a program can set it at any time, even during static initialization. A
    // new kind holds for matchers made from then on.
    static TMatcherKind kind;
    return kind;
}

std::shared_ptr<const TMatcher> TDialogBinder::MakeMatcher(const std::string& pattern, TSearchFlags flags,
                                                           const std::string& replacement) {
    // An unset function tests false and leads to the literal matcher.
    if (const TMatcherKind& kind = MatcherKind())
        return kind(pattern, flags, replacement);
    return std::make_shared<TLiteralMatcher>(pattern, flags, replacement);
}

std::string TDialogBinder::Replacement() const {
    const std::string text = FReplace.ReplaceText();
    return ReplacementForEditor ? ReplacementForEditor(text) : text;
}

} // namespace sd
