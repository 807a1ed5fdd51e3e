// The rules the find and the replace dialog follow alike: the scaled layout
// and the history rules of their combo boxes. Internal to the dialogs; not
// installed.
#pragma once

#include "components/DialogSize.h"
#include "platform/Form.h"

#include <cstdint>

namespace sd {

class TComboBox;

// Every place and size of a dialog is given for this font height and scaled
// to the window's font.
constexpr int32_t LayoutFontHeight = DefaultDialogSize;

struct TBounds {
    int32_t Left;
    int32_t Top;
    int32_t Width;
    int32_t Height;
};

struct TClientSize {
    int32_t Width;
    int32_t Height;
};

// Whether the window lays its contents out right to left (the
// application's direction, as Qt gives it to every window).
bool RightToLeft(TForm& form);
// The character height in pixels of the window's font.
int32_t DialogFontSize(TForm& form);
// value, given for LayoutFontHeight, scaled to fontSize.
int32_t ScaleToFont(int32_t value, int32_t fontSize);
TClientSize ScaledClientSize(const TClientSize& size, int32_t fontSize);
TBounds ScaledBounds(const TBounds& bounds, int32_t fontSize);

// The history rule: the combo's text goes to the top of its list (a match
// that differs only in letter case moves up and keeps its own case), and the
// top entry is selected.
void AddToHistory(TComboBox& combo);
// Deletes the selected entry, or else the entry equal to the text, and
// selects the entry that took its place, or the new last one; with nothing to
// select the text is emptied.
void DeleteHistoryEntry(TComboBox& combo);
// Empties the list and the text.
void ClearHistory(TComboBox& combo);

} // namespace sd
