#pragma once

#include "Controls.h"
#include "platform/platform_export.h"

namespace sd {

// A plain container with a 1-pixel border; children lie inside it. No tab stop.
class SD_PLATFORM_EXPORT TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* AOwner);

protected:
    std::vector<QWidget*> FocusWidgets() const override;
};

} // namespace sd
