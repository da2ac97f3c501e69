/*
 * Closes a window through its MDI frame when it has one, otherwise directly.
 */
#include "backoffice/shell/admin/closechild.h"

#include <QMdiSubWindow>

namespace Kavrel {

void CloseChildWindow(QWidget* window) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame->close();
    else
        window->close();
}

} // namespace Kavrel
