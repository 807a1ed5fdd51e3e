#pragma once

#include "Controls.h"

class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* AOwner);
    std::string Text() const;
    void SetText(const std::string& cp932);

    // Runs on every change of the text, by the user or by the program.
    TNotifyEvent OnChange;
    // Runs for every key pressed while the edit has the focus, before it is handled.
    TKeyEvent OnKeyDown;
};
