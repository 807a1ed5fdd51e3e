#include "BusyCursor.h"

#include <QApplication>

namespace sd {

namespace {

size_t busyBytes = TBusyCursor::DefaultBusyBytes;

} // namespace

TBusyCursor::TBusyCursor(size_t bytes) {
    if (bytes < busyBytes || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // The windowing system gets the cursor at once; the work that follows
    // holds the event loop, and the windows repaint when it has ended.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FShown = true;
}

TBusyCursor::~TBusyCursor() {
    if (FShown)
        QApplication::restoreOverrideCursor();
}

size_t TBusyCursor::BusyBytes() {
    return busyBytes;
}

void TBusyCursor::SetBusyBytes(size_t bytes) {
    busyBytes = bytes;
}

} // namespace sd
