#pragma once
// Unit Denlu: the till's login "用户登录(前台)". It checks the cashier's password, makes him the current
// operator of the main window (status panel 1 and TillOperatorRow) and opens his shift: when he has no
// open shift, it stores the shift row and asks the opening cash (TForm3), which it asks again while his
// open shift has none (the till stopped in that box). Shown at start and after every
// hand-over; the main window ends the program when it closes without a login (Tag not 1).

#include "platform/ui/dropdowncombobox.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class QKeyEvent;

namespace Platform {
class ClientDataSet;
}

namespace Tolvin {

class TForm1;

// What the login says when no front-desk operator is there to log in: where the back office makes one.
inline const QString kNoCashierHint =
    QStringLiteral("还没有前台操作员。请先在后台 基本资料 → 内部职员 中新增收银员，\n"
                   "再在 系统维护 → 权限设置 中点 新增 → 前台操作员，从内部职员中选定他，\n"
                   "勾选其前台权限后保存，再点 修改密码 设定其密码，然后在这里登录。");

class TForm15 : public QDialog {
    Q_OBJECT
public:
    explicit TForm15(TForm1& mainWindow);

    int Tag = 0; // 1 once a cashier logged in

    Platform::DropDownComboBox* ComboBox1;   // 用户名称
    QLineEdit* Edit1;                        // 用户密码
    QPushButton* BitBtn1;                    // 登录
    QPushButton* BitBtn2;                    // 退出
    QLabel* Label3;                          // kNoCashierHint, while no cashier is offered
    Platform::ClientDataSet* ClientDataSet2; // the cashier's open shift rows (vipminxi)

public slots:
    // The front-desk operators, loaded while the name box is empty; errors leave the list as it is.
    void ComboBox1DropDown();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool FormKeyDown(QKeyEvent& key);
    void ComboBox1KeyPress(); // Enter: on to the password
    void Edit1KeyPress();     // Enter: log in

    TForm1& m_main;
};

} // namespace Tolvin
