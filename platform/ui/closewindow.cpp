/*
 * Closes a window as its 关闭 button does, through its MDI frame when it has one.
 */
#include "platform/ui/closewindow.h"

#include <QMdiSubWindow>

namespace Platform {

void closeWindow(QWidget& window) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window.parentWidget()))
        frame->close();
    else
        window.close();
}

} // namespace Platform
