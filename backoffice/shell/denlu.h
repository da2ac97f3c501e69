#pragma once
// Unit Denlu: the back-office login "用户登录(后台)", shown once while the program starts. Closing it
// without a successful login ends the program.

#include "platform/ui/dropdowncombobox.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace Platform {
class ClientDataSet;
class TSocketConnection;
} // namespace Platform

namespace Kavrel {

class TForm15 : public QDialog {
    Q_OBJECT
public:
    explicit TForm15(Platform::TSocketConnection* connection, QWidget* parent = nullptr);

    int Tag = 0; // 1 after a successful login
    QString LoggedInName() const { return m_loggedInName; }

    Platform::DropDownComboBox* ComboBox1;   // 用户名称
    QLineEdit* Edit1;                        // 用户密码
    QPushButton* BitBtn1;                    // 登录
    QPushButton* BitBtn2;                    // 退出
    Platform::ClientDataSet* ClientDataSet1; // the typed operator's row
    Platform::ClientDataSet* ClientDataSet2; // the names offered in the list

public slots:
    void ComboBox1DropDown();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool FormKeyDown(QKeyEvent& key);
    // An error of the data path ends the login, and with it the program.
    void runOrEnd(const std::function<void()>& step);
    void refusePassword(const QString& message);

    Platform::TSocketConnection* m_connection;
    QString m_loggedInName;
};

} // namespace Kavrel
