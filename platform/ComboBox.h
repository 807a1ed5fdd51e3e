// TComboBox: an edit field with a drop-down list, the list held as
// code page 932 bytes in Items.
//
// Rules: assigning ItemIndex k copies item k into the edit field, -1 empties
// it, the current value does nothing; deleting the selected item leaves no
// selection; Items.Clear leaves the edit text alone; OnChange runs only for
// the user's typing and picks, never for a program assignment; Enter never
// inserts an item by itself.
#pragma once

#include "Controls.h"
#include "Strings.h"

class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* AOwner);
    ~TComboBox() override;

    TStrings& Items();
    int32_t ItemIndex() const;
    void SetItemIndex(int32_t index);
    std::string Text() const;
    void SetText(const std::string& cp932);

    // True while the focus is in the edit field or in the open list.
    bool Focused() const;

    TNotifyEvent OnChange;
    // Every key pressed while it has the focus, before the key is handled;
    // Enter and keypad Enter arrive as VK_RETURN whatever the modifiers.
    TKeyEvent OnKeyDown;

    // For tests: the edit field.
    QWidget* EditWidget() const;

private:
    struct Private;
    std::unique_ptr<Private> p;
};
