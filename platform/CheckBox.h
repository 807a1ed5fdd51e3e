#pragma once

#include "Controls.h"
#include "platform/platform_export.h"

namespace sd {

class SD_PLATFORM_EXPORT TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* AOwner);
    ~TCheckBox() override;
    std::string Caption() const { return FCaption; }
    // Also the name a screen reader announces.
    void SetCaption(const std::string& caption);
    bool Checked() const;
    // Runs OnClick when the state changes; the current state does nothing.
    void SetChecked(bool checked);

    // Runs on every change of state, by the user or by the program.
    TNotifyEvent OnClick;

private:
    std::string FCaption;
    // Set while the program assigns the state: SetChecked runs OnClick itself.
    bool FAssigning = false;
};

} // namespace sd
