#pragma once

#include "Controls.h"
#include "platform/platform_export.h"

namespace sd {

// A single-line edit. Its text is bytes of the system's code page: what the
// program assigns reads back byte for byte until the user edits it.
class SD_PLATFORM_EXPORT TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* AOwner);
    ~TEdit() override;
    std::string Text() const;
    void SetText(const std::string& text);

    // Runs on every change of the text, by the user or by the program.
    TNotifyEvent OnChange;
    // Runs for every key pressed while the edit has the focus, before it is handled.
    TKeyEvent OnKeyDown;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace sd
