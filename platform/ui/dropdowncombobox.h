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

// Fills the box's list with `names` when it is about to drop down. Opening a list does not choose for the
// clerk: a text that is one of the names stays, any other takes `otherwise`. The box says nothing while it
// fills; true when its text changed, for the window to act on as on a choice.
bool FillKeepingChoice(QComboBox& box, const QStringList& names, const QString& otherwise);

} // namespace Platform
