// The window and the controls of a find or a replace dialog: the dialogs'
// private part, filled by their builder (SearchDialog_p.h). The editor
// binding, which owns its dialogs, and the tests, which click and type into
// them, reach them here. Internal; not installed.
#pragma once

#include "platform/Component.h"
#include "platform/Form.h"

namespace sd {

class TButton;
class TCheckBox;
class TComboBox;
class TLabel;
class TRadioGroup;

// One part for both dialogs, as the replace dialog is the find dialog with a
// replace row and two more buttons: in the find dialog those stay null.
struct TDialogControls {
    // The window belongs to the application object, which may destroy it
    // first (at shutdown): then it reads null. The controls belong to the
    // window and go with it.
    TWeakRef<TForm> DialogForm;
    TLabel* FindLabel = nullptr;
    // Its edit field holds the find text, its list the find history.
    TComboBox* FindCombo = nullptr;
    TLabel* ReplaceLabel = nullptr;
    TComboBox* ReplaceCombo = nullptr;
    TCheckBox* CaseCheck = nullptr;
    TCheckBox* EnterAddCheck = nullptr;
    TCheckBox* FindAddCheck = nullptr;
    TRadioGroup* DirectionGroup = nullptr;
    TButton* FindNextButton = nullptr;
    TButton* ReplaceNextButton = nullptr;
    TButton* ReplaceAllButton = nullptr;
    TButton* CancelButton = nullptr;
    TButton* DeleteButton = nullptr;
    TButton* ClearButton = nullptr;
    // The result line: made when the desktop's manners first come on.
    TLabel* ResultLine = nullptr;
};

// The window and controls of a TFindDialogBox or a TReplaceDialogBox, set by
// its constructor and never replaced.
template <typename TDialog> const TDialogControls& Controls(const TDialog& dialog) {
    return *dialog.FControls;
}

} // namespace sd
