#pragma once
// Unit Qianxian: the borderless dialog "输入钱箱金额" that the login shows when it opened a new shift or
// found the open shift without it: the cash in the drawer at the start, stored in the shift row. It has no
// cancel command; closed without 确 定, the shift row keeps an empty 登录金额 and the next login asks again.

#include <QDialog>
#include <QLineEdit>
#include <QToolButton>

class QKeyEvent;

namespace Tolvin {

class TForm15;

class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(TForm15* login);

    QLineEdit* Edit1;          // the amount, "0" at first, selected
    QToolButton* SpeedButton1; // 确 定

public slots:
    // Writes the amount into the login's new shift row and stores it; a text that is no amount is
    // refused with a message and the dialog stays.
    void SpeedButton1Click();

private:
    // Digits, "." and Backspace pass; Enter confirms; every other typed key is dropped.
    bool Edit1KeyPress(QKeyEvent& key);

    TForm15* m_login;
};

} // namespace Tolvin
