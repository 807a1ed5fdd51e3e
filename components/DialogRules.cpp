/*
 * Scales the dialogs' layout numbers to the window's font and keeps each combo box's history with
 * the latest text on top. Places and sizes all go through ScaleToFont, so they round alike. The
 * history functions change the list first and set the selection after it.
 */
#include "DialogRules_p.h"

#include "platform/Application.h"
#include "platform/ComboBox.h"
#include "platform/Form.h"

#include <QWidget>

#include <cstdlib>

namespace sd {

bool RightToLeft(TForm& form) {
    return form.Widget()->layoutDirection() == Qt::RightToLeft;
}

int32_t DialogFontSize(TForm& form) {
    // Drops the sign, so a height of -12 reads 12.
    return std::abs(form.Font().Height());
}

int32_t ScaleToFont(int32_t value, int32_t fontSize) {
    return MulDiv(value, fontSize, LayoutFontHeight);
}

TClientSize ScaledClientSize(const TClientSize& size, int32_t fontSize) {
    return {ScaleToFont(size.Width, fontSize), ScaleToFont(size.Height, fontSize)};
}

TBounds ScaledBounds(const TBounds& bounds, int32_t fontSize) {
    return {ScaleToFont(bounds.Left, fontSize), ScaleToFont(bounds.Top, fontSize),
            ScaleToFont(bounds.Width, fontSize), ScaleToFont(bounds.Height, fontSize)};
}

void AddToHistory(TComboBox& combo) {
    TStrings& items = combo.Items();
    const int index = items.IndexOf(combo.Text());
    // An entry already at index 0 needs neither branch and is just selected.
    if (index == -1)
        items.Insert(0, combo.Text());
    else if (index > 0)
        items.Move(index, 0);
    combo.SetItemIndex(0);
}

void DeleteHistoryEntry(TComboBox& combo) {
    TStrings& items = combo.Items();
    int index = combo.ItemIndex();
    if (index == -1)
        index = items.IndexOf(combo.Text());
    if (index != -1) {
        items.Delete(index);
        // Of three entries, deleting index 2 leaves Count at 2, so index 1 is selected; deleting a
        // lone entry gives -1, which empties the text.
        if (index == items.Count())
            --index;
    }
    combo.SetItemIndex(index);
    if (index == -1)
        combo.SetText("");
}

void ClearHistory(TComboBox& combo) {
    combo.Items().Clear();
    combo.SetItemIndex(-1);
    combo.SetText("");
}

} // namespace sd
