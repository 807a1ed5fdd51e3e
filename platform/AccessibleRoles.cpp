#include "AccessibleRoles_p.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace sd {

namespace {

// The widget's property that holds the role given to it.
constexpr char RoleProperty[] = "sdAccessibleRole";

// Qt's interface of a plain widget with the role read from the widget, so
// that a role given after a screen reader first asked still holds.
class RoleAccessible : public QAccessibleWidget {
public:
    explicit RoleAccessible(QWidget* widget) : QAccessibleWidget(widget) {}

    QAccessible::Role role() const override {
        return static_cast<QAccessible::Role>(widget()->property(RoleProperty).toInt());
    }
};

// Asked for every widget, before Qt's own factory (a factory installed later
// is asked first); it answers only for the widgets given a role.
QAccessibleInterface* RoleFactory(const QString& /*className*/, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->property(RoleProperty).isValid())
        return nullptr;
    return new RoleAccessible(widget);
}

} // namespace

void SetAccessibleRole(QWidget* widget, QAccessible::Role role) {
    static const bool installed = [] {
        QAccessible::installFactory(RoleFactory);
        return true;
    }();
    (void)installed;
    widget->setProperty(RoleProperty, static_cast<int>(role));
}

} // namespace sd
