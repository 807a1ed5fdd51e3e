#pragma once

#include "Controls.h"
#include "platform/platform_export.h"

namespace sd {

class SD_PLATFORM_EXPORT TButton : public TWinControl {
public:
    explicit TButton(TComponent* AOwner);
    ~TButton() override;
    std::string Caption() const { return FCaption; }
    // Also the name a screen reader announces.
    void SetCaption(const std::string& caption);
    int32_t ModalResult() const { return FModalResult; }
    void SetModalResult(int32_t result) { FModalResult = result; }

    // False: a mouse click leaves the keyboard focus where it was (the
    // button still takes the focus by Tab).
    void SetFocusOnClick(bool takesFocus) { SetFocusOnClickPolicy(takesFocus); }

    // True: Esc in the button's window, when no control there uses it,
    // clicks the button. Set it once the button is on its window.
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value);
    // True: Return or Enter clicks the button while it has the focus, as
    // Space does. It never takes Enter from another control.
    bool ClickOnEnter() const { return FClickOnEnter; }
    void SetClickOnEnter(bool value) { FClickOnEnter = value; }

    // Runs on the user's click (mouse, or Space while it has the focus).
    TNotifyEvent OnClick;

private:
    int32_t FModalResult = 0;
    std::string FCaption;
    bool FCancel = false;
    bool FClickOnEnter = false;
    // The window whose Esc key this button watches, once it is a cancel
    // button; only compared, never followed.
    QWidget* FCancelWindow = nullptr;
};

} // namespace sd
