#include "Panel.h"

#include <QFrame>

namespace sd {

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner, new QFrame) {
    auto* frame = static_cast<QFrame*>(Widget());
    // A 1-pixel border; aligned children fill the area inside it.
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    SetTabStop(false);
}

std::vector<QWidget*> TPanel::FocusWidgets() const {
    return {};
}

} // namespace sd
