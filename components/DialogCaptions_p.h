// The dialogs' captions in the application's language, and the room they
// need: the window widens a column where a translated caption would not fit
// the layout table, which was made for the Japanese ones. Internal to the
// dialogs; not installed.
#pragma once

#include "components/DialogRules_p.h"
#include "components/SearchResult.h"

#include <cstdint>

#include <functional>
#include <vector>

namespace sd {

struct TDialogControls;

// The context of the captions in Qt's translation catalogs.
inline constexpr char CaptionContext[] = "sd::SearchDialog";

// Whether a translator installed on the application translates the captions.
bool CaptionsTranslated();

// Gives the window and each control its caption in the application's
// language: the Japanese source where no catalog translates it. A title the
// program set itself stays.
void ShowCaptions(const TDialogControls& c);

// Runs onChange when the application's language changes (a translator
// installed or removed) or its direction of writing, for as long as the
// window is there.
void WatchLanguage(TForm& form, std::function<void()> onChange);

// Writes a result on the dialog's result line, in the application's
// language; a screen reader hears the line's text change.
void ShowResultText(const TDialogControls& c, TSearchResult result, int32_t index, int32_t total);
// What Delete and Clear did, on the result line.
void ShowEntryDeleted(const TDialogControls& c);
void ShowHistoryCleared(const TDialogControls& c);

// A control and where it goes.
struct TPlacedControl {
    TControl* Control;
    TBounds Bounds;
};

// Widens each label, check box, radio group and button whose caption does
// not fit, moving what lies right of it on the same rows by as much and
// widening the client area to keep the right margins; the combo boxes
// stretch to the right margin. Captions that fit change nothing.
void FitCaptions(std::vector<TPlacedControl>& placed, TClientSize& client);

} // namespace sd
