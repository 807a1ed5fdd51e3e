// TComboBox: an edit field with a drop-down list, the list held as
// bytes of the system's code page in Items.
//
// Rules: assigning ItemIndex k copies item k into the edit field, -1 empties
// it, the current value does nothing; deleting the selected item leaves no
// selection; Items.Clear leaves the edit text alone; OnChange runs only for
// the user's typing and picks, never for a program assignment; Enter never
// inserts an item by itself.
//
// Like the original platform's, any change of the edit text other than a
// pick from the list (the user's typing, an assignment to Text) leaves no
// item selected. Inserting, deleting or moving items keeps the selected
// item selected where it goes, except that moving the selected item
// (a delete and an insert) leaves none selected; the edit text stays.
#pragma once

#include "Controls.h"
#include "Strings.h"
#include "platform/platform_export.h"

namespace sd {

class SD_PLATFORM_EXPORT TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* AOwner);
    ~TComboBox() override;

    TStrings& Items();
    int32_t ItemIndex() const;
    // An index outside the list is taken as -1.
    void SetItemIndex(int32_t index);
    std::string Text() const;
    void SetText(const std::string& text);

    // True while the focus is in the edit field or in the open list.
    bool Focused() const;
    // Puts the focus into the edit field and selects its text.
    void SetFocus();

    TNotifyEvent OnChange;
    // Every key pressed while it has the focus (the open list included),
    // before the key is handled; Enter and keypad Enter arrive as VK_RETURN
    // whatever the modifiers. Enter in the open list picks the highlighted
    // item first (OnChange) and then arrives here, as one key press.
    TKeyEvent OnKeyDown;

    // The Qt line edit inside the combo box, as Widget() is the combo box.
    QWidget* EditWidget() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace sd
