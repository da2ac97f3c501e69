#pragma once
// The layout the operator dialogs share (login, password change, password reset).

#include <QDialog>
#include <QList>
#include <QPair>
#include <QPushButton>
#include <QString>

class QKeyEvent;
class QLineEdit;

namespace Forms {

struct DialogButtons {
    QPushButton* ok;
    QPushButton* cancel;
};

// Labelled inputs above two right-aligned buttons, "BitBtn1" and "BitBtn2". The buttons do not take
// Return: each dialog moves on with Return itself. The dialog keeps the size its inputs need and is
// centred over its parent window, or on the screen without one, each time it is shown.
DialogButtons LayOutDialog(QDialog* dialog, const QList<QPair<QString, QWidget*>>& rows,
                           const QString& okCaption, const QString& cancelCaption);

// A password box: every typed character shows as "*".
void ShowAsPassword(QLineEdit* edit);

// Enter on the dialog's focused button presses that button, as in any dialog of the system: the Enter
// chains of the dialogs end on their 确定 button, and the next Enter confirms. True when pressed.
bool PressFocusedButton(QWidget* dialog, const QKeyEvent& key);

} // namespace Forms
