#pragma once

#include "Controls.h"

namespace sd {

// A plain container with a 1-pixel border; children lie inside it. No tab stop.
class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* AOwner);

protected:
    std::vector<QWidget*> FocusWidgets() const override;
};

} // namespace sd
