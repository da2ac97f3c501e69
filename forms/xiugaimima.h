#pragma once
// Unit Xiugaimima: the change-own-password dialog "修改密码" of the operator who is logged in. The back
// office opens it from its menu and navigation window, the till from its main window.

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace Platform {
class AppServer;
class ClientDataSet;
} // namespace Platform

namespace Forms {

class TForm19 : public QDialog {
    Q_OBJECT
public:
    // operatorName: the logged-in operator (status panel 1 of the owning main window). The back office's
    // second button reads "退出", the till's "取消".
    TForm19(const QString& operatorName, Platform::AppServer* server, QWidget* parent = nullptr,
            const QString& closeCaption = QStringLiteral("退出"));

    QLineEdit* Edit1;                        // the operator's name, read-only
    QLineEdit* Edit2;                        // old password
    QLineEdit* Edit3;                        // new password
    QLineEdit* Edit4;                        // new password again
    QPushButton* BitBtn1;                    // 确定
    QPushButton* BitBtn2;                    // 退出 / 取消
    Platform::ClientDataSet* ClientDataSet1; // the operator's row of chaozhuoyuan

public slots:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool FormKeyDown(QKeyEvent& key);
    void FormCreate(const QString& operatorName);
};

} // namespace Forms
