// The desktop's manners of a search dialog (SetDesktopManners): the cancel
// key, Enter on the focused button and the application's font. Written once
// for both dialogs. Internal; not installed.
#pragma once

#include "components/DialogControls_p.h"
#include "components/DialogSize.h"
#include "platform/Button.h"
#include "platform/Form.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace sd {

// The Size a dialog takes from the application's font: its pixel height,
// kept within the dialogs' range.
inline int32_t ApplicationDialogSize() {
    return std::clamp(TFont::ApplicationHeight(), MinDialogSize, MaxDialogSize);
}

// Turns the manners on or off for the dialog's window and controls. The
// dialog's own SetSize, which lays the window out anew, takes the font.
inline void ApplyDesktopManners(const TDialogControls& c, bool on,
                                const std::function<void(int32_t)>& setSize) {
    TForm* form = c.DialogForm.Get();
    if (!form)
        return;
    c.CancelButton->SetCancel(on);
    for (TButton* button : {c.FindNextButton, c.ReplaceNextButton, c.ReplaceAllButton, c.CancelButton,
                            c.DeleteButton, c.ClearButton})
        if (button)
            button->SetClickOnEnter(on);
    if (!on) {
        // The font stays as it is; it only stops following.
        form->OnApplicationFontChange = nullptr;
        return;
    }
    form->OnApplicationFontChange = [setSize](TObject*) { setSize(ApplicationDialogSize()); };
    setSize(ApplicationDialogSize());
}

} // namespace sd
