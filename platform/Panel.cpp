#include "Panel.h"

#include "AccessibleRoles_p.h"

#include <QFrame>

namespace sd {

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner, new QFrame) {
    auto* frame = static_cast<QFrame*>(Widget());
    // A 1-pixel border; aligned children fill the area inside it.
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    SetTabStop(false);
    SetAccessibleRole(frame, QAccessible::Pane);
}

std::vector<QWidget*> TPanel::FocusWidgets() const {
    return {};
}

} // namespace sd
