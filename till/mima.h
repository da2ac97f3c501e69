#pragma once
// Unit Mima: the small sky-blue dialog "输入密码" that the sale window shows on End. The cash drawer opens
// only after the logged-in cashier's password; a wrong one is said as at the login and cleared for the next
// try, the dialog staying open; Escape closes it.

#include <QDialog>
#include <QLineEdit>

class QKeyEvent;

namespace Tolvin {

class TForm1;
class TForm9;

class TForm6 : public QDialog {
    Q_OBJECT
public:
    TForm6(TForm9& sale, TForm1& mainWindow);

    QLineEdit* Edit1; // the password, shown as "*"

private:
    bool Edit1KeyDown(QKeyEvent& key);

    TForm9& m_sale;
    TForm1& m_main;
};

} // namespace Tolvin
