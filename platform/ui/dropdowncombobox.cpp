/*
 * Emits DropDown just before the list opens, so handlers can refill items; FillKeepingChoice
 * refills a box silently, keeping its text while still listed.
 */
#include "platform/ui/dropdowncombobox.h"

#include <QSignalBlocker>

namespace Platform {

void DropDownComboBox::showPopup() {
    emit DropDown();
    QComboBox::showPopup();
}

bool FillKeepingChoice(QComboBox& box, const QStringList& names, const QString& otherwise) {
    const QString before = box.currentText();
    const QSignalBlocker filling(box);
    box.clear();
    box.addItems(names);
    box.setCurrentText(names.contains(before) ? before : otherwise);
    // True when the shown text changed, e.g. "A" missing from names falls back to otherwise.
    return box.currentText() != before;
}

} // namespace Platform
