#include "platform/ui/picklist.h"

#include <QApplication>
#include <QComboBox>

namespace Platform {

namespace {

// The combo box of the focus widget (its line edit holds the focus itself).
QComboBox* focusedComboBox() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* combo = qobject_cast<QComboBox*>(w))
            return combo;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

} // namespace

void sendPickKey(bool open) {
    if (open) {
        if (QComboBox* combo = focusedComboBox())
            combo->showPopup();
    } else if (QWidget* popup = QApplication::activePopupWidget()) {
        // A combo box's list is a popup window that the combo box owns.
        if (auto* combo = qobject_cast<QComboBox*>(popup->parentWidget()))
            combo->hidePopup();
        else
            popup->close();
    }
}

} // namespace Platform
