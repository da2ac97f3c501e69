#include "platform/ui/picklist.h"

#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QComboBox>

namespace Platform {

namespace {

// Drops down the list of the focused combo box (its line edit holds the focus itself) or of the focused
// grid's current cell.
void openFocusedList() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            combo->showPopup();
            return;
        }
        if (auto* grid = qobject_cast<DBGrid*>(w)) {
            grid->sendPickKey(true);
            return;
        }
        if (w->isWindow())
            return;
    }
}

} // namespace

void sendPickKey(bool open) {
    if (open) {
        openFocusedList();
    } else if (QWidget* popup = QApplication::activePopupWidget()) {
        // A combo box's list is a popup window that the combo box owns.
        if (auto* combo = qobject_cast<QComboBox*>(popup->parentWidget()))
            combo->hidePopup();
        else
            popup->close();
    }
}

} // namespace Platform
