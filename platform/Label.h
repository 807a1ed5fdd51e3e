#pragma once

#include "Controls.h"
#include "platform/platform_export.h"

namespace sd {

// A caption on a window; it takes no focus.
class SD_PLATFORM_EXPORT TLabel : public TControl {
public:
    explicit TLabel(TComponent* AOwner);
    std::string Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    // The control the label names: a screen reader announces the label's
    // caption with it (as its "labelled by" relation).
    void SetFocusControl(TWinControl* control);

private:
    std::string FCaption;
};

} // namespace sd
