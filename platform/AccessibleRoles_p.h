// The role a screen reader hears for our plain windows and panels. Qt gives
// a plain QWidget window the role of a filler and a QFrame that of a frame
// (a border); a window of ours is a dialog or an application's window, a
// panel a panel, as Qt's own QDialog, QMainWindow and KDE's find dialog say.
// Internal; not installed.
#pragma once

#include <QAccessible>

class QWidget;

namespace sd {

// Makes assistive technology see widget with the role, from now on (also
// when it asked before). Everything else (name, relations, states) stays as
// Qt's own interface of a widget has it.
void SetAccessibleRole(QWidget* widget, QAccessible::Role role);

} // namespace sd
