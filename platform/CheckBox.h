#pragma once

#include "Controls.h"

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* AOwner);
    std::string Caption() const;
    void SetCaption(const std::string& cp932);
    bool Checked() const;
    // Runs OnClick when the state changes; the current state does nothing.
    void SetChecked(bool checked);

    // Runs on every change of state, by the user or by the program.
    TNotifyEvent OnClick;
};
