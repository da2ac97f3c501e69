#pragma once
// A combo box that says when its list is about to drop down, so that a window can load the list first
// (the windows' OnDropDown).

#include <QComboBox>

namespace Platform {

class DropDownComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
signals:
    void DropDown();
};

} // namespace Platform
