#pragma once
// The layout the operator dialogs share (login, password change, password reset).

#include <QDialog>
#include <QList>
#include <QPair>
#include <QPushButton>
#include <QString>

namespace Kavrel {

struct DialogButtons {
    QPushButton* ok;
    QPushButton* cancel;
};

// Labelled inputs above two right-aligned buttons, "BitBtn1" and "BitBtn2". The buttons do not take
// Return: each dialog moves on with Return itself.
DialogButtons LayOutDialog(QDialog* dialog, const QList<QPair<QString, QWidget*>>& rows,
                           const QString& okCaption, const QString& cancelCaption);

} // namespace Kavrel
