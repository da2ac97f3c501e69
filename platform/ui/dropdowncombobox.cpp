#include "platform/ui/dropdowncombobox.h"

namespace Platform {

void DropDownComboBox::showPopup() {
    emit DropDown();
    QComboBox::showPopup();
}

} // namespace Platform
